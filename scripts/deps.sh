#!/usr/bin/env bash
# Installs from Debian's packages what korvel needs, when it is missing:
#   deps.sh                 building and running the programs
#   deps.sh --suite         also the test suite (its validators and packaging tests included)
#   deps.sh --test          also the sanitizers and fuzzing: every stage of scripts/test.sh
#   deps.sh --windows       the cross-build for Windows (MinGW-w64, the icon's tools)
#   deps.sh --wine          Wine, which runs the Windows programs and suites here
#   deps.sh --list ...      only prints the packages' names
# apt-get's own output goes to a log file, named in the summary and shown when it fails.
set -euo pipefail

# sox makes the sample recordings of the README's zavconv examples.
run=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libsndfile1-dev libmpg123-dev
     libsoxr-dev libebur128-dev libasound2-dev fonts-dejavu-core sox qt6-l10n-tools
     qt6-translations-l10n)
suite=(libgtest-dev lame clang-format util-linux desktop-file-utils appstream dpkg-dev file xvfb
       xdotool)
fuzzing=(clang libclang-rt-14-dev)
windows=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 qt6-base-dev-tools icoutils librsvg2-bin nsis)
wine=(wine64)

list=false
packages=("${run[@]}")
for argument in "$@"; do
    case "$argument" in
    --list) list=true ;;
    --suite) packages+=("${suite[@]}") ;;
    --test) packages+=("${suite[@]}" "${fuzzing[@]}") ;;
    --windows) packages+=("${windows[@]}") ;;
    --wine) packages+=("${wine[@]}") ;;
    *) echo "deps.sh: unknown argument '$argument'; usage: deps.sh [--list] [--suite|--test] [--windows] [--wine]" >&2
       exit 2 ;;
    esac
done
if $list; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "deps.sh: installing packages needs root or sudo. As root, run:" >&2
        echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
        echo "then run this command again." >&2
        exit 1
    fi
    sudo="sudo"
fi
log=$(mktemp "${TMPDIR:-/tmp}/korvel-apt-XXXXXX.log")
echo "Installing ${#missing[*]} Debian packages and what they need: ${missing[*]}"
echo "(apt-get's output: $log)"
start=$SECONDS
# sudo starts its command with a clean environment: the variable goes through env.
if ! { $sudo apt-get update && $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y \
    --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log"
    echo "deps.sh: apt-get failed; its output is above and in $log" >&2
    exit 1
fi
echo "Installed $(grep -c '^Setting up ' "$log") packages in $((SECONDS - start)) s."
