#!/usr/bin/env bash
# Builds the Windows Qt that the windows preset builds against: Qt for 64-bit Windows,
# cross-compiled here with MinGW-w64 (posix threads) from Debian's own qt6-base source and the
# Qt Serial Port of the same release. Being Debian's Qt, it is the version of the host tools
# (moc, rcc, uic from qt6-base-dev-tools) that the cross build runs, as Qt requires.
#
#   packaging/windows/build-qt.sh [OUTPUT_DIR]     (default: build/windows-qt)
#
# Makes OUTPUT_DIR/qt6.4.2-mingw64-posix.tar.xz (the version is Debian's); use it with
#   PELORA_WINDOWS_QT=OUTPUT_DIR/qt6.4.2-mingw64-posix.tar.xz ./package.sh --windows
# About 20 minutes on two cores and 3 GB in OUTPUT_DIR/work. Installs the packages it needs and,
# when apt has none, adds Debian's source archive to apt's sources (as root or through sudo).
# Qt Serial Port comes from QTSERIALPORT_SOURCE (its release tarball) when given, else from
# ../shared/windows-qt beside the checkout when there, else from Debian (qt6-serialport).
set -euo pipefail
cd "$(dirname "$0")/../.."
checkout=$PWD
source scripts/packages.sh

out=$(realpath -m "${1:-build/windows-qt}")
work=$out/work
prefix=$work/qt6-mingw
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

scripts/ensure-packages.sh "${WINDOWS_QT_BUILD_PACKAGES[@]}"

# apt-get source needs deb-src entries: those of the binary archives, for sources.
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "Adding Debian's source archive to apt"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
            "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
    "${sudo_cmd[@]}" apt-get update -q
fi

mkdir -p "$work"
cd "$work"
[ -d qt6-base-*/ ] || apt-get source -q qt6-base
qtbase=$(realpath qt6-base-*/)
version=$(basename "$qtbase" | sed 's/^qt6-base-\([0-9.]*\).*/\1/')
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools | sed 's/^\([0-9.]*\).*/\1/')
if [ "$version" != "$host_version" ]; then
    echo "Debian's qt6-base source is $version, its host tools $host_version: they must match." >&2
    exit 1
fi

# Debian's qt6-base source leaves Qt's copy of SQLite out (Debian builds against its own
# libsqlite3, which has no Windows build). Qt's SQLite driver is built with SQLite inside it,
# from the single-file SQLite that Debian's sqlite3 source makes.
if [ ! -f "$qtbase/src/3rdparty/sqlite/sqlite3.c" ]; then
    [ -d sqlite3-*/ ] || apt-get source -q sqlite3
    (cd sqlite3-*/ && ./configure >/dev/null && make sqlite3.c >/dev/null)
    mkdir -p "$qtbase/src/3rdparty/sqlite"
    cp sqlite3-*/sqlite3.c sqlite3-*/sqlite3.h "$qtbase/src/3rdparty/sqlite/"
fi

serialport_tarball=${QTSERIALPORT_SOURCE:-$checkout/../shared/windows-qt/qtserialport-$version-src.tar.xz}
if [ ! -d qtserialport/ ]; then
    if [ -f "$serialport_tarball" ]; then
        mkdir qtserialport
        tar -xJf "$serialport_tarball" -C qtserialport --strip-components=1
    else
        apt-get source -q qt6-serialport
        mv qt6-serialport-*/ qtserialport
    fi
fi

# The compiler settings the Qt is built with travel inside it, as mingw-toolchain.cmake.
mkdir -p "$prefix"
cp "$checkout/cmake/mingw-w64-posix.cmake" "$prefix/mingw-toolchain.cmake"

# What the programs need and nothing more; each line says why a setting is there.
qtbase_options=(
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-toolchain.cmake"
    # moc, rcc, uic and the other build tools run here: Debian's own, of the same version.
    # Debian keeps Qt's CMake files in the multiarch folder, not in Qt's default lib/cmake.
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release
    # DLLs, which the zip ships beside the programs: Qt's licence (LGPLv3) lets users replace
    # them, and plugins load into the same Qt.
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    # pkg-config would find this machine's Linux libraries.
    -DFEATURE_pkg_config=OFF
    # Modules and features the programs do not use; each would need libraries for Windows
    # that Debian does not have, or would only add size.
    -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_androiddeployqt=OFF
    # Qt SQL with SQLite built in, for the record; no client libraries of other databases.
    -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=OFF
    -DFEATURE_sql_psql=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF
    # No OpenGL: widgets paint without it. The feature alone does not turn it off: Qt's
    # configure reads its "opengl" input (desktop, es2, dynamic or no) as well.
    -DINPUT_opengl=no -DFEATURE_opengl=OFF
    # Direct2D stays on (without it 6.4.2 fails to link); its 1.1 part is off, as in the
    # build that was tested. Debian's source has no Wintab header, so no tablet events.
    -DFEATURE_direct2d1_1=OFF -DFEATURE_tabletevent=OFF
    # zlib, PCRE2, FreeType, HarfBuzz, libpng and libjpeg from Qt's own copies: Debian has no
    # Windows builds of them, and built in they need no DLLs of their own.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
)
cmake -G Ninja -S "$qtbase" -B build-qtbase "${qtbase_options[@]}"
cmake --build build-qtbase
cmake --install build-qtbase >/dev/null

# Qt Serial Port against the Qt just installed, through its own qt-cmake.
"$prefix/bin/qt-cmake" -G Ninja -S qtserialport -B build-qtserialport -DCMAKE_BUILD_TYPE=Release
cmake --build build-qtserialport
cmake --install build-qtserialport >/dev/null

tarball=$out/qt$version-mingw64-posix.tar.xz
tar -C "$work" -cJf "$tarball" qt6-mingw
echo "Windows Qt: $tarball"
