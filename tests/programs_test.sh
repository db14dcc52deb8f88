#!/usr/bin/env bash
# Every program the tests and scripts run comes from a package that scripts/deps.sh installs (or
# from what a minimal Debian 12 already has): a fresh machine runs the README's test command
# without a program that only the machines the suite grew up on happened to have.
#   programs_test.sh SOURCE_FOLDER
set -uo pipefail
cd "$1"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# program, the package it comes from, a word that shows where it is run.
programs=(
    "xvfb-run xvfb xvfb-run"
    "xauth xauth xvfb-run"           # xvfb-run stops at once without it; xvfb only recommends it
    "xdotool xdotool xdotool"
    "sox sox sox"
    "lame lame lame"
    "mformat mtools mformat"        # a FAT image, filled as a USB stick for a Gotek drive
    "mcopy mtools mcopy"
    "mdir mtools mdir"
    "clang-format clang-format clang-format"
    "cmake cmake cmake"
    "ninja ninja-build ninja"
    "pkg-config pkg-config pkg-config"
    "lupdate qt6-l10n-tools lupdate"
    "lrelease qt6-l10n-tools lrelease"
    "desktop-file-validate desktop-file-utils desktop-file-validate"
    "appstreamcli appstream appstreamcli"
    "dpkg-shlibdeps dpkg-dev DEB"     # cpack's Debian package works out its dependencies
    "file file file"
    "localedef libc-bin localedef"
    "clang clang clang"
    "python3 python3 python3"
    "makensis nsis makensis"
    "x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix mingw"
    "icotool icoutils icotool"
    "rsvg-convert librsvg2-bin rsvg-convert"
    "/usr/lib/wine/wine64 wine64 wine64"
)
# Whether owner is package or what package brings in (its dependencies, two levels down, as
# installed here: clang-format brings clang-format-14, pkg-config pkgconf and pkgconf-bin).
brings() { # PACKAGE OWNER
    local level=" $1 " next package depends
    for _ in 1 2 3; do
        case "$level" in *" $2 "*) return 0 ;; esac
        next=""
        for package in $level; do
            depends=$(dpkg-query -W -f='${Depends} ${Pre-Depends}' "$package" 2>/dev/null |
                tr ',|' '\n\n' | sed 's/(.*//; s/:any//; s/ //g')
            next+=" $depends"
        done
        level=" $(tr '\n' ' ' <<<"$next") "
    done
    return 1
}
# What debootstrap's minimal Debian 12 has: the essential and required packages used here.
base=" libc-bin dpkg coreutils bash sed grep findutils diffutils mawk tar gzip util-linux "

listed=" $(bash scripts/deps.sh --list --test --windows --wine | tr '\n' ' ') "
sources=(tests scripts fuzz .ci CMakeLists.txt cmake korvel/CMakeLists.txt packaging)
known=" "
for entry in "${programs[@]}"; do
    read -r program package word <<<"$entry"
    known+="$(basename "$program") "
    case "$listed$base" in
    *" $package "*) ;;
    *) fail "$program comes from $package, which scripts/deps.sh does not install" ;;
    esac
    # Where it is installed here, the package named is the one that holds it.
    if path=$(command -v "$program" 2>/dev/null); then
        real=$(readlink -f "$path")
        owner=$(dpkg -S "$real" 2>/dev/null || dpkg -S "$path" 2>/dev/null)
        owner=${owner%%:*}
        if [ -n "$owner" ] && ! brings "$package" "$owner"; then
            fail "$program comes from $owner here, not $package as this list says"
        fi
    fi
    grep -rqw -- "$word" "${sources[@]}" 2>/dev/null ||
        fail "$program: nothing here runs it any more (no \"$word\"); take it off the list"
done

# The programs the build looks for and the scripts ask for must be on the list above.
found=$(grep -rhoE 'find_program\([A-Z_]+ (NAMES )?[a-z0-9_.+-]+' --include=CMakeLists.txt --include='*.cmake' \
            CMakeLists.txt cmake korvel tests zav zavconv zavsplit zavread fuzz bench 2>/dev/null |
            awk '{ print $NF }'
        grep -rhoE 'command -v [a-z0-9_.+-]+' scripts tests fuzz .ci | awk '{ print $3 }')
for program in $found; do
    case "$program" in sudo | debootstrap) continue ;; esac # root's own; measuring a first run
    case "$known" in
    *" $program "*) ;;
    *) fail "$program is run here but not on this test's list of programs and their packages" ;;
    esac
done

[ $failures -eq 0 ] && echo "every program the tests and scripts run comes from a package deps.sh installs"
exit $((failures > 0))
