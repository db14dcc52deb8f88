#!/usr/bin/env bash
# Cross-builds the Windows programs on Debian 12 with MinGW-w64 into build-windows/ (the windows
# preset) and packs them, with every DLL and Qt plugin they load, into
# build-windows/korvel-<version>-windows-x64.zip (cpack).
#   windows.sh          build and pack
#   windows.sh --test   also run the packed programs from an empty folder under Wine and compare
#                       what they write with the Linux programs of build/
#   windows.sh --check  only tell whether Windows libraries are at hand (exit 0) or not (1)
# The Windows libraries (Qt, libsndfile, ...) come from a prefix at /opt/qt6-mingw, or from the
# archive mingw64-prefix.tar.xz beside the checkout (../shared/windows/), which is unpacked there.
set -euo pipefail
cd "$(dirname "$0")/.."
case "$*" in
"" | --test | --check) ;;
*) echo "windows.sh: unknown argument '$*'; usage: windows.sh [--test|--check]" >&2; exit 2 ;;
esac
prefix=/opt/qt6-mingw
triplet=x86_64-w64-mingw32

if [ ! -d "$prefix/lib/cmake/Qt6" ]; then
    archive=$(ls "${KORVEL_WINDOWS_ARCHIVE:-}" ../shared/windows/mingw64-prefix.tar.xz \
        ../mingw64-prefix.tar.xz 2>/dev/null | head -1 || true)
    if [ -z "$archive" ]; then
        echo "windows.sh: no Windows libraries at $prefix: build them with scripts/windows-prefix.sh (about an hour), or unpack the archive of them that script's prefix makes, mingw64-prefix.tar.xz, beside this checkout (tar xJf mingw64-prefix.tar.xz -C /)" >&2
        exit 1
    fi
    [ "${1:-}" = "--check" ] && exit 0
    echo "Unpacking $archive into $prefix"
    tar xJf "$archive" -C /
fi
[ "${1:-}" = "--check" ] && exit 0

if [ "${1:-}" = "--test" ]; then
    bash scripts/deps.sh --windows --wine
else
    bash scripts/deps.sh --windows
fi

build=build-windows
preset=windows
[ "${1:-}" = "--test" ] && preset=windows-tests
bash scripts/build.sh --preset "$preset"
# The zip from CMake's own install rules: the DLLs are found by CMake (cmake/windowszip.cmake).
(cd "$build" && cpack -G ZIP >/dev/null)
version=$(sed -n 's/^project(korvel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=korvel-$version-windows-x64
echo "Windows programs: $build/$name.zip ($(du -h "$build/$name.zip" | cut -f1))"

# The setup program: the zip's programs, with the converter script as the template an installed
# korvel copies into the user's own folder (it never works in Program Files), and an uninstaller
# that removes exactly what was installed.
setupstage=$build/setup-stage
rm -rf "$setupstage" && mkdir -p "$setupstage"
(cd "$setupstage" && cmake -E tar xf "../$name.zip")
installed=$setupstage/$name
mkdir -p "$installed/template" && mv "$installed/conv.bat" "$installed/template/conv.bat"
uninstall_list() { # STAGE: the Delete and RMDir lines for every file and folder staged
    (cd "$1" && {
        find . -type f | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|    Delete "$INSTDIR\\&"|'
        find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|    RMDir "$INSTDIR\\&"|'
    })
}
makesetup() { # VERSION STAGE OUTFILE
    uninstall_list "$2" >"$build/uninstall-list-$1.nsh"
    makensis -V2 -DVERSION="$1" -DSTAGE="$PWD/$2" -DICON="$PWD/$build/korvel/korvel.ico" \
        -DOUTFILE="$PWD/$3" -DUNINSTALL_LIST="$PWD/$build/uninstall-list-$1.nsh" packaging/korvel.nsi
}
makesetup "$version" "$installed" "$build/$name-setup.exe"
echo "Windows setup program: $build/$name-setup.exe ($(du -h "$build/$name-setup.exe" | cut -f1))"

[ "${1:-}" = "--test" ] || exit 0

# From the unpacked zip alone, in a fresh Wine prefix: a missing DLL fails here.
bash scripts/build.sh --programs >/dev/null # the Linux programs, to compare with
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEPREFIX=$work/wine WINEDEBUG=-all
wine=/usr/lib/wine/wine64
"$wine" wineboot -i >/dev/null 2>&1 || true
"$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f \
    >/dev/null 2>&1 || true
(cd "$work" && cmake -E tar xf "$OLDPWD/$build/$name.zip")
programs=$work/$name
python3 - "$work/wave.wav" <<'PY'
import struct, sys, random
random.seed(7)
samples = bytes(random.randrange(256) for _ in range(819200 + 12345))
header = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " + struct.pack(
    "<IHHIIHH", 16, 1, 1, 11025, 11025, 1, 8) + b"data" + struct.pack("<I", len(samples))
open(sys.argv[1], "wb").write(header + samples)
PY
status=0
same() {
    if diff -r "$1" "$2" >/dev/null; then
        echo "ok: $3"
    else
        echo "FAILED: $3"
        status=1
    fi
}
(cd "$work" && timeout 300 "$wine" "$programs/zavconv.exe" -q --trd --scl -o windows wave.wav)
(cd "$work" && "$OLDPWD/build/bin/zavconv" -q --trd --scl -o linux wave.wav)
same "$work/linux/result" "$work/windows/result" "zavconv.exe writes what zavconv writes"
mkdir -p "$work/split"
python3 - "$work/linux/result" "$work/split/tempdisk.dat" <<'PY'
import sys
result, out = sys.argv[1], sys.argv[2]
header = open(f"{result}/disk2_1/ZAV_DISK.$1", "rb").read()[17:17 + 128]
body = b"".join(open(f"{result}/disk2_{h}/ZAV_DISK.${k}", "rb").read()[17:]
                for h in (1, 2) for k in range(2, 9))
open(out, "wb").write(header + body)
PY
(cd "$work/split" && timeout 300 "$wine" "$programs/zavsplit.exe" --trd --scl)
for item in disk2_1 disk2_2 disk2_1.trd disk2_2.trd disk2_1.scl disk2_2.scl; do
    same "$work/linux/result/$item" "$work/split/result/$item" "zavsplit.exe: $item"
done
# zavread.exe reads the disks back, from the folders and from the images, as zavread does.
(cd "$work" && timeout 300 "$wine" "$programs/zavread.exe" -q -o back-windows.wav linux/result)
(cd "$work" && timeout 300 "$wine" "$programs/zavread.exe" -q -o images-windows.wav \
    linux/result/disk1_1.trd linux/result/disk1_2.scl linux/result/disk2_1.scl \
    linux/result/disk2_2.trd)
(cd "$work" && "$OLDPWD/build/bin/zavread" -q -o back-linux.wav linux/result)
same "$work/back-linux.wav" "$work/back-windows.wav" "zavread.exe reads back what zavread reads back"
same "$work/back-linux.wav" "$work/images-windows.wav" "zavread.exe reads TRD and SCL images"
# A 16-bit stereo FLAC that needs no resampling: the same bytes too. (Resampled recordings may
# differ in a rare sample by one step: libsoxr's filter comes from each platform's libm.)
sox -n -r 11025 -c 2 -b 16 "$work/tone.flac" synth 20 sine 440 sine 660 vol 0.7
(cd "$work" && timeout 300 "$wine" "$programs/zavconv.exe" -q --trd --scl -o flac-windows tone.flac)
(cd "$work" && "$OLDPWD/build/bin/zavconv" -q --trd --scl -o flac-linux tone.flac)
same "$work/flac-linux/result" "$work/flac-windows/result" "zavconv.exe converts a FLAC as zavconv does"
# Resampled recordings (a 44.1 kHz FLAC, an MP3 through the two platforms' decoders): the same
# files, each sample within two steps; the difference is printed.
sox -n -r 44100 -c 2 -b 16 "$work/cd.flac" synth 30 sine 440 sine 660 vol 0.7
recordings=(cd.flac)
if command -v lame >/dev/null; then
    lame --quiet -V 4 "$work/cd.flac" "$work/cd.mp3" 2>/dev/null ||
        { sox "$work/cd.flac" "$work/cd.wav" && lame --quiet -V 4 "$work/cd.wav" "$work/cd.mp3"; }
    recordings+=(cd.mp3)
fi
# close LINUX WINDOWS NAME: the same files under both result folders, each sample within two
# steps; the difference is printed.
close() {
    python3 - "$1" "$2" "$3" <<'PY'
import os, sys
linux, windows, name = sys.argv[1:]
files = sorted(os.path.relpath(os.path.join(d, f), linux) for d, _, fs in os.walk(linux) for f in fs)
other = sorted(os.path.relpath(os.path.join(d, f), windows) for d, _, fs in os.walk(windows) for f in fs)
if files != other:
    sys.exit(f"{name}: the files differ")
differing = largest = total = 0
for f in files:
    a, b = open(os.path.join(linux, f), "rb").read(), open(os.path.join(windows, f), "rb").read()
    if len(a) != len(b):
        sys.exit(f"{name}: {f} differs in length")
    steps = [abs(x - y) for x, y in zip(a[17:], b[17:]) if x != y]
    differing += len(steps)
    largest = max([largest] + steps)
    total += len(a) - 17
print(f"ok: {name}: the same files; {differing} of {total} samples differ, by at most {largest}")
sys.exit(0 if largest <= 2 else 1)
PY
}
# The recordings as they are, with the sound options (high-pass, compressor and limiter,
# loudness, noise shaping), and a part of each (a range, silence trimmed, fitted into a disk).
sound=(--highpass --compress --loudness -16 --noise-shape)
part=(--start 0:02 --end 15.5 --trim-silence --fit 1)
for recording in "${recordings[@]}" tone.flac; do
    for made in plain sound part; do
        options=()
        [ "$made" = sound ] && options=("${sound[@]}")
        [ "$made" = part ] && options=("${part[@]}")
        [ "$made$recording" = plaintone.flac ] && continue # compared byte for byte above
        (cd "$work" && timeout 300 "$wine" "$programs/zavconv.exe" -q "${options[@]}" -o "w-$made-$recording" "$recording")
        (cd "$work" && "$OLDPWD/build/bin/zavconv" -q "${options[@]}" -o "l-$made-$recording" "$recording")
        if ! close "$work/l-$made-$recording/result" "$work/w-$made-$recording/result" \
            "$recording${options[*]:+ ${options[*]}}"; then
            echo "FAILED: $recording ${options[*]} converts differently on Windows"
            status=1
        fi
    done
done
# A recording in a folder named in Cyrillic, with accents in its own name.
mkdir -p "$work/Запись"
cp "$work/wave.wav" "$work/Запись/café.wav"
(cd "$work" && timeout 300 "$wine" "$programs/zavconv.exe" -q -o cyrillic "Запись/café.wav")
same "$work/linux/result/disk1_1" "$work/cyrillic/result/disk1_1" "zavconv.exe reads a non-ASCII path"
# The Greaseweazle script for cmd, run by Wine's cmd with a stand-in gw (a batch file that logs
# what it is asked to write and fails on the image named in GW_FAIL): every floppy in playing
# order, and a stop at the failed one that names it.
(cd "$work" && timeout 300 "$wine" "$programs/zavconv.exe" -q --greaseweazle floppies wave.wav)
mkdir -p "$work/gwbin"
printf '@echo off\r\necho %%*>> "%%GW_LOG%%"\r\nfor %%%%a in (%%*) do if "%%%%~a"=="%%GW_FAIL%%" exit /b 1\r\nexit /b 0\r\n' \
    >"$work/gwbin/gw.cmd"
writefloppies() { # FAIL: runs the script, answering every prompt; its log in $work/written.txt
    rm -f "$work/written.txt"
    (cd "$work" && printf '\r\n%.0s' $(seq 20) | GW_FAIL="$1" GW_LOG="$(printf 'Z:%s' "$work/written.txt" | tr / '\\')" \
        WINEPATH="$(printf 'Z:%s' "$work/gwbin" | tr / '\\')" \
        timeout 300 "$wine" cmd /c 'floppies\write-floppies.cmd' >"$work/cmd-out.txt" 2>&1)
}
floppylog() { tr -d '\r' <"$work/written.txt" | sed 's/.*"\(.*\)"/\1/' | tr '\n' ,; }
if writefloppies '' && [ "$(floppylog)" = "001 wave 1a.img,002 wave 1b.img,003 wave 2a.img,004 wave 2b.img," ] &&
    grep -q 'All 4 floppies written' "$work/cmd-out.txt"; then
    echo "ok: write-floppies.cmd writes every floppy in order"
else
    echo "FAILED: write-floppies.cmd: $(floppylog)"; tr -d '\r' <"$work/cmd-out.txt"; status=1
fi
if ! writefloppies '003 wave 2a.img' && [ "$(floppylog)" = "001 wave 1a.img,002 wave 1b.img,003 wave 2a.img," ] &&
    grep -q 'Writing floppy 3 of 4 failed: wave, disk 2 side A' "$work/cmd-out.txt"; then
    echo "ok: write-floppies.cmd stops at a failed floppy and names it"
else
    echo "FAILED: write-floppies.cmd after a failure: $(floppylog)"; tr -d '\r' <"$work/cmd-out.txt"; status=1
fi
# Names that cmd would parse, and Latin-1 letters, which the console's code page would read
# otherwise: every floppy written in order, and a failure named, all under Wine's cmd.
for titled in 'Side A) x (live)&|<>^%!' 'Café Motörhead (live)'; do
    rm -rf "$work/floppies" "$work/l-floppies"
    (cd "$work" && timeout 300 "$wine" "$programs/zavconv.exe" -q -n "$titled" --greaseweazle floppies wave.wav)
    (cd "$work" && "$OLDPWD/build/bin/zavconv" -q -n "$titled" --greaseweazle l-floppies wave.wav -o l-out)
    images=$(cd "$work/l-floppies" && ls -1 *.img | tr '\n' ,)
    third=$(cd "$work/l-floppies" && ls -1 *.img | sed -n 3p)
    if writefloppies '' && [ "$(floppylog)" = "$images" ] &&
        grep -q 'All 4 floppies written' "$work/cmd-out.txt"; then
        echo "ok: write-floppies.cmd writes every floppy of \"$titled\" in order"
    else
        echo "FAILED: write-floppies.cmd for \"$titled\": $(floppylog) (not $images)"
        tr -d '\r' <"$work/cmd-out.txt"; status=1
    fi
    if ! writefloppies "$third" && [ "$(floppylog)" = "$(echo "$images" | cut -d, -f1-3)," ] &&
        grep -q "Writing floppy 3 of 4 failed: .*(live).*, disk 2 side A ($third); stopped" "$work/cmd-out.txt"; then
        echo "ok: write-floppies.cmd stops at a failed floppy of \"$titled\" and names it"
    else
        echo "FAILED: write-floppies.cmd after a failure for \"$titled\": $(floppylog)"
        tr -d '\r' <"$work/cmd-out.txt"; status=1
    fi
done
# The window comes up from the zip on the offscreen platform and stays up.
rc=0
timeout 20 "$wine" "$programs/korvel.exe" -platform offscreen >/dev/null 2>&1 || rc=$?
if [ $rc -eq 124 ]; then
    echo "ok: korvel.exe starts from the zip"
else
    echo "FAILED: korvel.exe ended with status $rc"
    status=1
fi
# The test programs find the DLLs in the prefix.
windows=$(printf 'Z:%s' "$prefix" | tr / '\\\\')
export WINEPATH="$windows\\bin;Z:\\usr\\lib\\gcc\\$triplet\\12-posix;Z:\\usr\\$triplet\\lib"
export QT_PLUGIN_PATH="$windows\\plugins"
# The GoogleTest suites that need no POSIX shell; what they cannot do on Windows they skip,
# saying why.
for suite in format_tests zavsplit_tests zavconv_tests images_tests zavread_tests strippeaks_tests; do
    if timeout 900 "$wine" "$build/bin/$suite.exe" 2>&1 | tr -d '\r' >"$work/$suite.txt"; then
        echo "ok: $suite: $(grep -c '^\[       OK \]' "$work/$suite.txt") passed under Wine"
        grep -A1 ': Skipped$' "$work/$suite.txt" | grep -v ': Skipped$\|^--' | sort -u |
            sed 's/^/  skipped: /' || true
    else
        echo "FAILED: $suite under Wine:"
        grep -E 'FAILED|Failure|Expected|Which is' "$work/$suite.txt" || tail -20 "$work/$suite.txt"
        status=1
    fi
done
# The window on Qt's offscreen platform: driven as a user would, the hand-over for real (cmd
# runs the shipped conv.bat, zavsplit.exe writes result\), and the same disks as zavconv.exe.
# Play goes through Wine's ALSA driver to ALSA's file plugin, set up in a HOME of its own.
playhome=$work/playhome
mkdir -p "$playhome"
printf 'pcm.!default { type file; slave.pcm "null"; file "%s"; format "raw" }\n' \
    "$playhome/played.raw" >"$playhome/.asoundrc"
playenv=(env HOME="$playhome" KORVEL_PLAYED="$(printf 'Z:%s' "$playhome/played.raw" | tr / '\\')")
for suite in window_tests equivalence_tests windows_handover_tests play_tests savesession_tests; do
    environment=()
    [ "$suite" = play_tests ] && environment=("${playenv[@]}")
    if timeout 900 "${environment[@]}" "$wine" "$build/bin/$suite.exe" -platform offscreen \
        -o "$work/$suite.txt,txt" >/dev/null 2>&1; then
        tr -d '\r' <"$work/$suite.txt" >"$work/$suite.log"
        echo "ok: $suite: $(grep -c '^PASS' "$work/$suite.log") passed under Wine"
        sed -n 's/^SKIP   : [^(]*(\([^)]*\)) \(.*\)/\2/p; s/^SKIP   : [^ ]* \(.*\)/\1/p' \
            "$work/$suite.log" | sort -u | sed 's/^/  skipped: /'
    else
        echo "FAILED: $suite under Wine:"
        tr -d '\r' <"$work/$suite.txt" 2>/dev/null | grep -v '^PASS' || true
        status=1
    fi
done
# The window in the language of Wine's desktop: Russian under LANG=ru_RU.UTF-8, as korvel.exe
# chooses it, English under C.UTF-8.
for locale in ru_RU.UTF-8:ru C.UTF-8:en; do
    if timeout 900 env LANG="${locale%:*}" LC_ALL= KORVEL_EXPECTED_LANGUAGE="${locale#*:}" \
        "$wine" "$build/bin/language_tests.exe" -platform offscreen -o "$work/language.txt,txt" \
        >/dev/null 2>&1; then
        echo "ok: language_tests under LANG=${locale%:*}: $(tr -d '\r' <"$work/language.txt" | grep -c '^PASS') passed under Wine"
    else
        echo "FAILED: language_tests under LANG=${locale%:*}:"
        tr -d '\r' <"$work/language.txt" 2>/dev/null | grep -v '^PASS' || true
        status=1
    fi
done
# The window's texts against the fonts Wine gives Qt's own Windows platform (the offscreen one
# has none there), on a virtual X server: each label's lines and each button's text fit their
# places, in both languages. The Wine server of the runs above knows no display: it is ended, so
# that the one these runs start speaks to the virtual X server, and ended again after them.
for locale in ru_RU.UTF-8:ru C.UTF-8:en; do
    "${wine%/*}/wineserver" -k 2>/dev/null || true
    "${wine%/*}/wineserver" -w
    if timeout 900 env LANG="${locale%:*}" LC_ALL= KORVEL_EXPECTED_LANGUAGE="${locale#*:}" \
        xvfb-run -a -s "-screen 0 1024x768x24" "$wine" "$build/bin/language_tests.exe" \
        everyTextFitsItsPlace -platform windows -o "$work/fonts.txt,txt" >/dev/null 2>&1 &&
        ! grep -q '^SKIP' "$work/fonts.txt"; then
        echo "ok: the texts fit with Wine's fonts under LANG=${locale%:*}"
    else
        echo "FAILED: the texts with Wine's fonts under LANG=${locale%:*}:"
        tr -d '\r' <"$work/fonts.txt" 2>/dev/null | grep -av '^PASS' || true
        status=1
    fi
    "${wine%/*}/wineserver" -k 2>/dev/null || true
    "${wine%/*}/wineserver" -w
done
# The setup program in a fresh prefix of its own: /S installs into Program Files with a Start
# menu entry, the uninstall key and Open with; the installed korvel works in %LOCALAPPDATA% and
# leaves the program folder as it was; /S uninstalls all of it and leaves the user's folder.
export WINEPREFIX=$work/setup-wine
"$wine" wineboot -i >/dev/null 2>&1 || true
"$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f \
    >/dev/null 2>&1 || true
check() { # WHAT COMMAND...
    local what=$1
    shift
    if "$@" >/dev/null 2>&1; then echo "ok: setup: $what"; else echo "FAILED: setup: $what"; status=1; fi
}
regvalue() { # KEY NAME TEXT: the value NAME of KEY (its default value for "") holds TEXT
    local name=(/v "$2")
    [ -z "$2" ] && name=(/ve)
    "$wine" reg query "$1" "${name[@]}" 2>/dev/null | tr -d '\r' | grep -qF -- "$3"
}
programs=$WINEPREFIX/drive_c/Program\ Files/korvel
startmenu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/korvel.lnk
uninstallkey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\korvel'
openwithkey='HKLM\Software\Classes\Applications\korvel.exe'
timeout 300 "$wine" "$build/$name-setup.exe" /S >/dev/null 2>&1 || true
"${wine%/*}/wineserver" -w
check "installs into Program Files" test -f "$programs/korvel.exe" -a -f "$programs/zavsplit.exe" \
    -a -f "$programs/template/conv.bat" -a ! -e "$programs/conv.bat" -a -f "$programs/uninstall.exe"
check "a Start menu entry" test -f "$startmenu"
check "the uninstall key" regvalue "$uninstallkey" DisplayName korvel
check "the version in it" regvalue "$uninstallkey" DisplayVersion "$version"
check "the uninstaller in it" regvalue "$uninstallkey" UninstallString uninstall.exe
check "Open with korvel" regvalue "$openwithkey\\shell\\open\\command" '' '"%1"'
check "Open with for FLAC" regvalue "$openwithkey\\SupportedTypes" .flac ''
check "the PATH untouched by default" sh -c "! \"$wine\" reg query 'HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment' /v Path | grep -qi 'Program Files.korvel'"
(cd "$programs" && find . -type f -exec md5sum {} + | sort) >"$work/installed-before"
if KORVEL_INSTALLED='C:\Program Files\korvel' timeout 900 "$wine" "$build/bin/windows_installed_tests.exe" -platform offscreen \
    -o "$work/installed.txt,txt" >/dev/null 2>&1 && grep -q '^PASS   : InstalledTest::works' <(tr -d '\r' <"$work/installed.txt"); then
    echo "ok: setup: the installed korvel saves through its script in %LOCALAPPDATA%\\korvel"
else
    echo "FAILED: setup: the installed korvel:"; tr -d '\r' <"$work/installed.txt" 2>/dev/null | grep -v '^PASS'; status=1
fi
rc=0
timeout 20 "$wine" "$programs/korvel.exe" -platform offscreen "$(printf 'Z:%s' "$work/wave.wav" | tr / '\\')" \
    >/dev/null 2>&1 || rc=$?
check "the installed korvel.exe starts with a recording" test $rc -eq 124
check "the program folder unchanged" sh -c "cd \"$programs\" && find . -type f -exec md5sum {} + | sort | cmp -s - \"$work/installed-before\""
userfolder=$(find "$WINEPREFIX/drive_c/users" -maxdepth 4 -type d -path '*AppData/Local/korvel' | head -1)
timeout 300 "$wine" "$programs/uninstall.exe" /S >/dev/null 2>&1 || true
"${wine%/*}/wineserver" -w
check "uninstalled: no file left" test ! -e "$programs"
check "uninstalled: no Start menu entry" test ! -e "$startmenu"
check "uninstalled: no uninstall key" sh -c "! \"$wine\" reg query '$uninstallkey'"
check "uninstalled: no Open with" sh -c "! \"$wine\" reg query '$openwithkey'"
check "the user's folder stays" test -n "$userfolder" -a -f "$userfolder/conv.bat" -a -d "$userfolder/result"

# The PATH: one entry added and exactly that one taken out again (never part of another entry,
# such as ...\korvel2); a PATH longer than the setup program can read whole is left as it was.
environmentkey='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
pathvalue() { "$wine" reg query "$environmentkey" /v Path 2>/dev/null | tr -d '\r' | sed -n 's/^ *Path *REG_[A-Z_]* *//p'; }
setpath() { "$wine" reg add "$environmentkey" /v Path /t REG_EXPAND_SZ /d "$1" /f >/dev/null 2>&1; }
installsilently() { timeout 300 "$wine" "$@" >/dev/null 2>&1 || true; "${wine%/*}/wineserver" -w; }
original='C:\windows\system32;C:\Program Files\korvel2;C:\windows'
setpath "$original"
installsilently "$build/$name-setup.exe" /S /PATH
check "/PATH adds one entry" test "$(pathvalue)" = "$original;C:\Program Files\korvel"
installsilently "$programs/uninstall.exe" /S
check "uninstalling takes out exactly that entry" test "$(pathvalue)" = "$original"
long="C:\windows\system32;$(for i in $(seq 1 70); do printf 'C:\\Tools\\tool%02d;' "$i"; done)C:\windows"
setpath "$long"
check "a PATH of more than 1,023 characters for the case below" test "${#long}" -gt 1023 -a "$(pathvalue)" = "$long"
installsilently "$build/$name-setup.exe" /S /PATH
check "a PATH too long to read whole is left as it was" test "$(pathvalue)" = "$long"
check "and the install is not recorded as on the PATH" sh -c "! \"$wine\" reg query '$uninstallkey' /v OnThePath"
installsilently "$programs/uninstall.exe" /S
check "nor is it changed by uninstalling" test "$(pathvalue)" = "$long"
setpath "$original"

# Upgrades: a newer setup lands on the earlier install and removes its files first (a file only
# the older version had goes); one given another folder removes the earlier install; a copy of
# an install in another folder, uninstalled, leaves the entries of the install that owns them.
older=$build/setup-older
rm -rf "$older" && cp -r "$installed" "$older" && echo "older" >"$older/older-only.txt"
makesetup 0.0.1 "$older" "$build/korvel-0.0.1-setup.exe" >/dev/null
wineold='C:\Old\korvel'
old=$WINEPREFIX/drive_c/Old/korvel
new=$WINEPREFIX/drive_c/New/korvel
installsilently "$build/korvel-0.0.1-setup.exe" /S /PATH "/D=$wineold"
check "the older version installed elsewhere" test -f "$old/older-only.txt"
installsilently "$build/$name-setup.exe" /S
check "an upgrade lands on the earlier install" test -f "$old/korvel.exe" -a ! -e "$programs"
check "with none of the older version's files left" test ! -e "$old/older-only.txt"
check "its version in the uninstall key" regvalue "$uninstallkey" DisplayVersion "$version"
check "and the PATH choice kept, one entry" test "$(pathvalue)" = "$original;$wineold"
installsilently "$build/$name-setup.exe" /S '/D=C:\New\korvel'
check "another folder removes the earlier install" test ! -e "$old" -a -f "$new/korvel.exe"
check "the uninstall key names the new folder" regvalue "$uninstallkey" InstallLocation 'C:\New\korvel'
mkdir -p "$WINEPREFIX/drive_c/Copy" && cp -r "$new" "$WINEPREFIX/drive_c/Copy/korvel"
installsilently "$WINEPREFIX/drive_c/Copy/korvel/uninstall.exe" /S
check "a copy elsewhere uninstalls its own files" test ! -e "$WINEPREFIX/drive_c/Copy/korvel"
check "and leaves the install's uninstall key" regvalue "$uninstallkey" InstallLocation 'C:\New\korvel'
check "its Start menu entry" test -f "$startmenu"
check "and its Open with" regvalue "$openwithkey\\shell\\open\\command" '' '"%1"'
installsilently "$new/uninstall.exe" /S
check "the install then uninstalls whole" test ! -e "$new" -a ! -e "$startmenu"
check "its PATH entry out" test "$(pathvalue)" = "$original"
check "no uninstall key left" sh -c "! \"$wine\" reg query '$uninstallkey'"

# In Russian: where the system's language is Russian the setup program speaks it, down to the
# Start menu entry's description ("Превращает запись...", UTF-16 in the shortcut).
LANG=ru_RU.UTF-8 LC_ALL= timeout 300 "$wine" "$build/$name-setup.exe" /S >/dev/null 2>&1 || true
"${wine%/*}/wineserver" -w
check "in Russian: the Start menu entry's description" \
    env LC_ALL=C grep -qF "$(printf '\x1f\x04\x40\x04\x35\x04\x32\x04')" "$startmenu"
installsilently "$programs/uninstall.exe" /S
check "in Russian: uninstalled whole" test ! -e "$programs" -a ! -e "$startmenu"
exit $status
