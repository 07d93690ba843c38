# Sourced by scripts/check-release and its test: lintian's verdict on a Debian package, as a
# distributor takes it. Errors, warnings and any hardening tag fail; so does a lintian that
# could not check the package at all, which must not pass for a clean one.
#
#   lint_deb <package.deb>

lint_deb() {
  local deb=$1 output status=0
  output=$(lintian --pedantic --display-info --fail-on error,warning "$deb" 2>&1) || status=$?
  case $status in
    0 | 2) ;;
    *)
      printf '%s\n' "$output" >&2
      echo "lintian could not check $deb (exit status $status)" >&2
      return 1
      ;;
  esac
  # Lintian's exit status and the tags must agree: a failing status with no tag to show is
  # a run that went wrong too.
  if [ $status -eq 2 ] || printf '%s\n' "$output" | grep -q -E '^[EW]: | hardening-'; then
    printf '%s\n' "$output" | grep -E '^[EW]: | hardening-' >&2 ||
      printf '%s\n' "$output" >&2
    echo "lintian finds fault with $deb" >&2
    return 1
  fi
}
