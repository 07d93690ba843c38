#!/usr/bin/env bash
# Bullet's sources are found through apt's own view of its archives, whatever the format of the
# machine's sources: a one-line sources.list as Debian's installer writes it, deb822 files, or
# both. Each case is a sources list of its own (APT_CONFIG), read without the network.
set -uo pipefail
source "$(dirname "$0")/../../scripts/cross_deps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 cases=0

# check <name> <one-line sources.list> <deb822 .sources> <expected deb-src lines, or "error">
check() {
  local name=$1 dir=$work/$((cases += 1)) got status=0
  mkdir -p "$dir/parts" "$dir/lists"
  printf '%s' "$2" >"$dir/sources.list"
  [ -z "$3" ] || printf '%s' "$3" >"$dir/parts/debian.sources"
  printf 'Dir::Etc::SourceList "%s";\nDir::Etc::SourceParts "%s";\nDir::State::Lists "%s";\n' \
    "$dir/sources.list" "$dir/parts" "$dir/lists" >"$dir/apt.conf"
  got=$(APT_CONFIG=$dir/apt.conf bullet_source_list 2>"$dir/stderr") || status=$?
  if [ "$4" = error ]; then
    if [ $status -eq 0 ] || ! grep -q 'no archive' "$dir/stderr"; then
      echo "FAIL $name: expected a failure that says why, got status $status: $got $(cat "$dir/stderr")"
      failures=$((failures + 1))
      return
    fi
  elif [ $status -ne 0 ] || [ "$got" != "$4" ]; then
    printf 'FAIL %s: status %s\n--- expected\n%s\n--- got\n%s\n%s\n' "$name" "$status" "$4" "$got" "$(cat "$dir/stderr")"
    failures=$((failures + 1))
    return
  fi
  echo "ok $name"
}

check "a one-line sources.list as the installer writes it" \
  "# deb cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_ - Official amd64 NETINST]/ bookworm main

deb http://deb.debian.org/debian/ bookworm main non-free-firmware
deb-src http://deb.debian.org/debian/ bookworm main non-free-firmware

deb http://security.debian.org/debian-security bookworm-security main non-free-firmware
" "" \
  "deb-src http://deb.debian.org/debian/ bookworm main
deb-src http://deb.debian.org/debian/ bookworm non-free-firmware
deb-src http://security.debian.org/debian-security/ bookworm-security main
deb-src http://security.debian.org/debian-security/ bookworm-security non-free-firmware"

check "deb822 sources, as a container image has them" "" \
  "Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
" \
  "deb-src http://deb.debian.org/debian/ bookworm main
deb-src http://deb.debian.org/debian/ bookworm-updates main"

check "an ARM board's mirror beside its vendor's archive, options in brackets" \
  "deb [arch=arm64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main contrib
deb http://archive.example.org/debian/ bookworm main
" "" \
  "deb-src http://archive.example.org/debian/ bookworm main
deb-src http://deb.debian.org/debian/ bookworm contrib
deb-src http://deb.debian.org/debian/ bookworm main"

check "a disc and a flat local archive hold no source to fetch" \
  "deb cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_ - Official amd64 DVD Binary-1]/ bookworm contrib main
deb [trusted=yes] file:/srv/repository ./
" "" error

check "no sources at all" "" "" error

echo "$((cases - failures)) passed, $failures failed"
[ $failures -eq 0 ]
