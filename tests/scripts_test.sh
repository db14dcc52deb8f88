#!/usr/bin/env bash
# The scripts: an unknown argument is a usage message and exit status 2, before anything is
# installed or built; the Debian mirror comes from apt's own sources in either of their styles;
# no mirror host is written into a script, and DEBIAN_FRONTEND reaches apt-get through sudo.
#   scripts_test.sh SOURCE_FOLDER
set -uo pipefail
cd "$1"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

for command in "scripts/test.sh --bogus" "scripts/test.sh --quick extra" "scripts/deps.sh --bogus" \
    "scripts/windows.sh --bogus" "scripts/measure-first-run.sh one two" \
    "scripts/windows-prefix.sh one two" "bench/run many"; do
    output=$(bash $command 2>&1)
    status=$?
    [ $status -eq 2 ] || fail "$command: exit status $status, not 2"
    grep -q 'usage' <<<"$output" || fail "$command: no usage line: $output"
done

sources=$(mktemp -d)
trap 'rm -rf "$sources"' EXIT
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror() { APT_SOURCES_ROOT=$sources bash scripts/debianmirror.sh 2>&1; }
mkdir -p "$sources/sources.list.d"
cat >"$sources/sources.list" <<LIST
# deb http://commented.example/debian $codename main
deb http://security.example/debian-security $codename-security main
deb [arch=amd64 signed-by=/k.gpg] http://local.example/debian/ $codename main contrib
LIST
[ "$(mirror)" = "http://local.example/debian" ] || fail "one-line sources: $(mirror)"
rm "$sources/sources.list"
cat >"$sources/sources.list.d/debian.sources" <<SOURCES
Types: deb
URIs: http://security.example/debian-security
Suites: $codename-security
Components: main

Types: deb-src deb
URIs: http://proxy.example:3142/debian http://second.example/debian
Suites: $codename $codename-updates
Components: main
SOURCES
[ "$(mirror)" = "http://proxy.example:3142/debian" ] || fail "deb822 sources: $(mirror)"
sed -i "s/Suites: $codename \$codename-updates/Suites: other/; s/Suites: $codename /Suites: other /" \
    "$sources/sources.list.d/debian.sources"
APT_SOURCES_ROOT=$sources bash scripts/debianmirror.sh >/dev/null 2>&1 &&
    fail "no source for $codename: a mirror was printed"

grep -rn 'deb\.debian\.org' scripts bench && fail "a mirror host written into a script"
grep -rnE 'DEBIAN_FRONTEND=[a-z]+ \$sudo' scripts bench && fail "DEBIAN_FRONTEND before sudo"

[ $failures -eq 0 ] && echo "scripts: all checks hold"
exit $((failures > 0))
