# Sourced by the packaging scripts: what makes their artefacts the same wherever and whenever
# they are built, and the checksums that let a user check a download.

# Every time the artefacts record (the archives' file dates, the Windows binaries' PE
# timestamps, the setup's file times) is SOURCE_DATE_EPOCH. Unless it is given, it is the
# last commit's time, as Debian's reproducible builds set it. The umask is fixed too: CPack
# gives the .deb's members the modes that the umask leaves its own files.
set_release_environment() {
  umask 022
  if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if ! SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null); then
      echo "$0: SOURCE_DATE_EPOCH is not set and this is no git checkout to take it from;" \
        "set it to the release's time in seconds since 1970" >&2
      return 1
    fi
  fi
  export SOURCE_DATE_EPOCH
}

# dist/SHA256SUMS lists every file in dist/, so it covers the Debian package, the Windows
# artefacts and the browser's zip alike, whichever script ran last.
write_checksums() {
  local files
  mapfile -t files < <(cd dist && find . -maxdepth 1 -type f ! -name 'SHA256SUMS*' -printf '%f\n' | LC_ALL=C sort)
  [ ${#files[@]} -ne 0 ] || return 1
  (cd dist && sha256sum -- "${files[@]}") >dist/SHA256SUMS.new && mv dist/SHA256SUMS.new dist/SHA256SUMS
}
