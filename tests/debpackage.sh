#!/bin/sh
# Builds the Debian package of the build folder given and checks that it holds the installation.
set -eu
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/*.deb)
contents=$(dpkg-deb -c "$deb")
status=0
for file in usr/bin/korvel usr/bin/zavconv usr/bin/zavsplit usr/bin/zavread usr/share/korvel/conv.bat \
    usr/share/applications/korvel.desktop usr/share/icons/hicolor/scalable/apps/korvel.svg \
    usr/share/metainfo/io.github.korvel.metainfo.xml usr/share/man/man1/zavconv.1 \
    usr/share/man/man1/zavsplit.1 usr/share/man/man1/zavread.1; do
    if ! printf '%s\n' "$contents" | grep -q " \./$file\$"; then
        echo "the package lacks $file"
        status=1
    fi
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libsndfile1 libsoxr0 libmpg123-0; do
    case "$depends" in
    *"$library"*) ;;
    *) echo "the package does not depend on $library: $depends"; status=1 ;;
    esac
done
echo "$(basename "$deb"): Depends: $depends"
exit $status
