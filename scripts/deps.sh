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
# locales: the window's Russian runs under LANG=ru_RU.UTF-8, made below when the system lacks it.
# xauth: xvfb-run stops without it, and xvfb only recommends it. tests/programs_test.sh checks that
# every program the tests and scripts run comes from a package listed here.
suite=(libgtest-dev lame clang-format util-linux desktop-file-utils appstream dpkg-dev file xvfb
       xauth xdotool locales mtools)
# python3 makes the disk reader's fuzzing seeds and checks the Windows programs' output.
fuzzing=(clang libclang-rt-14-dev python3)
windows=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 qt6-base-dev-tools icoutils
         librsvg2-bin nsis python3)
# xvfb and xauth: the window's texts are measured with Wine's fonts on a virtual X server.
wine=(wine64 locales xvfb xauth)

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

# The Russian locale the tests run the window (and Wine) under: made with localedef when the
# system does not have it, as root.
russianlocale() {
    case " ${packages[*]} " in *" locales "*) ;; *) return 0 ;; esac
    locale -a 2>/dev/null | grep -qix 'ru_RU.utf8' && return 0
    if [ "$(id -u)" -ne 0 ] && [ -z "$sudo" ]; then
        echo "deps.sh: without the locale ru_RU.UTF-8 the Russian setup program under Wine stays" \
            "English; as root: localedef -i ru_RU -c -f UTF-8 ru_RU.UTF-8" >&2
        return 0
    fi
    echo "Making the locale ru_RU.UTF-8 for the tests"
    $sudo localedef -i ru_RU -c -f UTF-8 ru_RU.UTF-8
}

sudo=""
[ "$(id -u)" -eq 0 ] || ! command -v sudo >/dev/null || sudo="sudo"
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    russianlocale
    exit 0
fi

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
russianlocale
