#!/usr/bin/env bash
# The release check's lintian step fails where a distributor's would: on an error tag, and when
# lintian cannot run at all. A package broken on purpose, and a lintian that dies.
set -uo pipefail
source "$(dirname "$0")/../../scripts/lint.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A package with no copyright file and no changelog: lintian's errors.
mkdir -p "$work/broken/DEBIAN" "$work/broken/usr/share/broken"
printf 'Package: broken\nVersion: 1.0\nArchitecture: all\nMaintainer: Nobody <nobody@example.org>\nDescription: broken on purpose\n broken on purpose.\n' \
  >"$work/broken/DEBIAN/control"
echo data >"$work/broken/usr/share/broken/data"
dpkg-deb --root-owner-group --build "$work/broken" "$work/broken.deb" >/dev/null || exit 1

expect_failure() {
  local name=$1 pattern=$2
  shift 2
  if "$@" 2>"$work/stderr"; then
    echo "FAIL $name: the check passed"
    failures=$((failures + 1))
  elif ! grep -q -E "$pattern" "$work/stderr"; then
    echo "FAIL $name: it failed without saying \"$pattern\":"
    cat "$work/stderr"
    failures=$((failures + 1))
  else
    echo "ok $name"
  fi
}

expect_failure "a package with lintian's errors" '^E: broken: ' lint_deb "$work/broken.deb"

# A lintian that crashes, as when its own dependencies are broken.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "Can'"'"'t locate Lintian/Pool.pm" >&2\nexit 1\n' >"$work/bin/lintian"
chmod +x "$work/bin/lintian"
expect_failure "a lintian that cannot run" 'could not check' env PATH="$work/bin:$PATH" bash -c \
  "source '$(dirname "$0")/../../scripts/lint.sh' && lint_deb '$work/broken.deb'"

echo "$((2 - failures)) passed, $failures failed"
[ $failures -eq 0 ]
