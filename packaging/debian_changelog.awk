# Turns CHANGELOG.md into the package's Debian changelog. Each "## <version> - <date>" heading,
# with the time of day after the date when there is one, opens an entry, each "- " item becomes a "  * " item with its wrapped lines, and the entry
# closes with the maintainer's line. Set with -v: package, maintainer.

function close_entry() {
  if (version != "") printf "\n -- %s  %s\n", maintainer, stamp
}

/^## / {
  close_entry()
  if (version != "") print ""
  version = $2
  command = "date -u -R -d \"" $4 " " $5 "\""
  command | getline stamp
  close(command)
  printf "%s (%s) unstable; urgency=medium\n\n", package, version
  next
}
version == "" { next }
/^- / { print "  * " substr($0, 3); next }
/^  / { print "  " $0; next }
END { close_entry() }
