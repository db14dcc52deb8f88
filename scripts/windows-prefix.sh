#!/usr/bin/env bash
# Builds the Windows libraries that scripts/windows.sh links against (Qt 6.4.2 qtbase, libsndfile
# with FLAC, Ogg Vorbis, Opus and MP3, libsoxr, libebur128, GoogleTest) from Debian 12's own source packages,
# with Debian's MinGW-w64, into one prefix:
#   windows-prefix.sh [PREFIX]     (default /opt/qt6-mingw; about an hour on 2 cores, most of it Qt)
# The source packages come through a private apt sources list with deb-src lines for the mirror
# the system's apt uses, checked against Debian's archive keyring; the system's own sources are
# not changed. Work files go to $WORK (default a folder under /tmp).
set -euo pipefail
[ $# -le 1 ] || { echo "usage: windows-prefix.sh [PREFIX]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
prefix=${1:-/opt/qt6-mingw}
work=${WORK:-/tmp/korvel-windows-prefix}
toolchain=$here/../cmake/mingw-w64.cmake
host=x86_64-w64-mingw32
start=$SECONDS
mkdir -p "$work/apt/lists/partial" "$work/src" "$prefix"

env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 cmake ninja-build perl dpkg-dev make \
    pkg-config qt6-base-dev qt6-base-dev-tools curl >/dev/null

# deb-src for the system's release, from its own mirror, in a sources list of our own whose
# indexes must carry the signature of Debian's archive keyring.
suites=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=$(bash "$here/debianmirror.sh")
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
echo "deb-src [signed-by=$keyring] $mirror $suites main" >"$work/apt/sources.list"
aptget=(apt-get -o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
        -o "Dir::State::Lists=$work/apt/lists")
"${aptget[@]}" update >/dev/null
cd "$work/src"
# apt-get source checks every file against the signed index and unpacks it. A mirror may lack a
# detached upstream signature (.asc) that the .dsc lists, and then apt-get fails: the other files
# are fetched one by one, each checked against its SHA256 from the same signed index, and only
# then unpacked (dpkg-source would refuse the missing .asc; every file it would check was checked).
fetchsource() {
    "${aptget[@]}" source "$1" >/dev/null 2>&1 && return 0
    local uri file size hash
    while read -r uri file size hash; do
        uri=${uri//\'/}
        [[ $file == *.asc ]] && continue
        [ -f "$file" ] || curl -sfo "$file" "$uri" || wget -qO "$file" "$uri"
        if [[ $hash != SHA256:* ]] || ! echo "${hash#SHA256:}  $file" | sha256sum -c --quiet; then
            echo "windows-prefix.sh: $file does not match the signed index; removed" >&2
            rm -f "$file"
            exit 1
        fi
    done < <("${aptget[@]}" source --print-uris "$1" | grep "^'")
    dpkg-source --no-check -x "$(ls "$1"_*.dsc | head -1)" >/dev/null
}
for package in qt6-base libogg flac libvorbis opus mpg123 lame libsndfile libsoxr libebur128 googletest; do
    ls -d "$work/src/$package"-[0-9]*/ >/dev/null 2>&1 || fetchsource "$package"
done
find "$work/src" -maxdepth 1 -type d | sort

configure_cmake() { # name source-folder cmake-arguments...
    local name=$1 source=$2
    shift 2
    [ -f "$work/.done-$name" ] && return 0
    cmake -G Ninja -S "$source" -B "$work/build-$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DKORVEL_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=ON \
        "$@" >"$work/$name.log" 2>&1
    { cmake --build "$work/build-$name" --parallel "$(nproc)" &&
        cmake --install "$work/build-$name"; } >>"$work/$name.log" 2>&1 ||
        { echo "windows-prefix.sh: $name failed; see $work/$name.log" >&2; exit 1; }
    touch "$work/.done-$name"
    echo "built $name after $((SECONDS - start)) s"
}
configure_autotools() { # name source-folder configure-arguments...
    local name=$1 source=$2
    shift 2
    [ -f "$work/.done-$name" ] && return 0
    (cd "$source" && ./configure --host=$host --prefix="$prefix" --enable-shared --disable-static \
        CC=$host-gcc-posix CXX=$host-g++-posix PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" "$@" &&
        make -j "$(nproc)" && make install) >"$work/$name.log" 2>&1 ||
        { echo "windows-prefix.sh: $name failed; see $work/$name.log" >&2; exit 1; }
    touch "$work/.done-$name"
    echo "built $name after $((SECONDS - start)) s"
}
src() { ls -d "$work/src/$1"-[0-9]*/ | head -1; }

configure_cmake ogg "$(src libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
# Its import library names ogg.dll.
[ -f "$prefix/bin/libogg.dll" ] && mv "$prefix/bin/libogg.dll" "$prefix/bin/ogg.dll"
# libvorbis's CMake .def file breaks MinGW's linker: its autotools build instead.
configure_autotools vorbis "$(src libvorbis)" --with-ogg="$prefix" --disable-docs \
    --disable-examples --disable-oggtest
configure_cmake flac "$(src flac)" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
    -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON
# opus's default _FORTIFY_SOURCE needs libssp, which MinGW lacks.
configure_autotools opus "$(src opus)" --disable-doc --disable-extra-programs \
    CFLAGS="-O2 -D_FORTIFY_SOURCE=0"
configure_cmake mpg123 "$(src mpg123)ports/cmake" -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF
# lame 3.100 lists lame_init_old as an export without defining it.
sed -i '/lame_init_old/d' "$(src lame)include/libmp3lame.sym"
configure_autotools lame "$(src lame)" --disable-frontend --disable-gtktest
# The MinGW mpg123 exports only the _64 names.
configure_cmake sndfile "$(src libsndfile)" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_TESTING=OFF -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=ON -DINSTALL_MANPAGES=OFF \
    -DENABLE_CPACK=OFF -DCMAKE_C_FLAGS=-DMPG123_LARGESUFFIX=_64
configure_cmake soxr "$(src libsoxr)" -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DWITH_OPENMP=OFF \
    -DWITH_LSR_BINDINGS=OFF
configure_cmake ebur128 "$(src libebur128)" -DBUILD_STATIC_LIBS=OFF -DENABLE_TESTS=OFF
configure_cmake gtest "$(src googletest)" -Dgtest_disable_pthreads=OFF
# libsoxr writes no pkg-config file on Windows: the one it writes elsewhere.
printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: soxr\nDescription: One-dimensional sample-rate conversion\nVersion: 0.1.3\nLibs: -L${libdir} -lsoxr\nCflags: -I${includedir}\n' \
    "$prefix" >"$prefix/lib/pkgconfig/soxr.pc"

# Qt: Core, Gui, Widgets, Test with the windows platform plugin and styles; no OpenGL, network,
# SQL or D-Bus. Debian's source drops the Wintab header that tablet input needs, and 6.4.2's
# windows plugin takes a dynamic-GL branch even without OpenGL: guard it.
qt=$(ls -d "$work/src"/qt6-base-*/ | head -1)
sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(opengl) \&\& QT_CONFIG(dynamicgl)/' \
    "$qt/src/plugins/platforms/windows/qwindowswindow.cpp"
configure_cmake qt "$qt" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_icu=OFF -DFEATURE_tabletevent=OFF

# The licence texts travel with the libraries: a Windows zip must carry them.
mkdir -p "$prefix/share/licenses/qtbase"
cp "$qt"/LICENSES/* "$prefix/share/licenses/qtbase/"
for package in libogg libvorbis flac opus mpg123 lame libsndfile libsoxr libebur128 googletest; do
    source=$(src "$package")
    mkdir -p "$prefix/share/licenses/$package"
    for file in COPYING COPYING.LGPL COPYING.Xiph COPYING.GPL LICENSE LICENCE; do
        [ -f "$source/$file" ] && cp "$source/$file" "$prefix/share/licenses/$package/"
    done
    cp "$source/debian/copyright" "$prefix/share/licenses/$package/debian-copyright"
done
echo "Windows prefix ready in $prefix after $((SECONDS - start)) s"
