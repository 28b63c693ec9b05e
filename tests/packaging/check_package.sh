#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks it as a technician's machine meets
# it: the files it installs, what it depends on, its desktop entry and metainfo against the
# standard validators, its icons, and the packaged program starting on a display.
# Usage: check_package.sh BUILD_DIR APP_ID START_CHECK_SCRIPT
set -euo pipefail
build_dir=$1
app_id=$2
start_check=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! (cd "$build_dir" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one package, found: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
echo "Built $(basename "$deb")"

# What it installs.
contents=$(dpkg-deb --contents "$deb" | awk '{ print $6 }')
icon_sizes=(16 24 32 48 64 128 256)
expected=(./usr/bin/PELORA_MMSI ./usr/bin/pelora-mmsi ./usr/bin/radio-sim
    "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/pelora-mmsi/pelora-mmsi-certificates.so"
    "./usr/share/applications/$app_id.desktop" "./usr/share/metainfo/$app_id.metainfo.xml")
for size in "${icon_sizes[@]}"; do
    expected+=("./usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
# Debian's documents, the manual pages and the completion (packaging/linux/).
expected+=(./usr/share/doc/pelora-mmsi/copyright ./usr/share/doc/pelora-mmsi/changelog.gz
    ./usr/share/bash-completion/completions/pelora-mmsi)
for program in PELORA_MMSI pelora-mmsi radio-sim; do
    expected+=("./usr/share/man/man1/$program.1.gz")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$contents" || fail "the package does not install $path"
done

# What it needs: the Qt libraries found by dpkg-shlibdeps, and what Qt loads at run time.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for dependency in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libqt6sql6 \
    qt6-qpa-plugins libqt6sql6-sqlite libqt6sql6-psql "fonts-noto-cjk | fonts-ipafont-gothic"; do
    grep -qF "$dependency" <<<"$depends" || fail "the package does not depend on $dependency"
done

# The desktop files, against the standard validators, as installed.
root="$work/root"
dpkg-deb --extract "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"
grep -qx "Icon=$app_id" "$root/usr/share/applications/$app_id.desktop" ||
    fail "the desktop entry does not name the installed icon"

# Each icon has the size its folder says.
for size in "${icon_sizes[@]}"; do
    icon="$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    [ -f "$icon" ] || continue
    file --brief "$icon" | grep -q "PNG image data, $size x $size," ||
        fail "$icon is not a $size x $size PNG: $(file --brief "$icon")"
done

# The packaged program starts.
"$start_check" "$root/usr/bin/PELORA_MMSI" || fail "the packaged program does not start"
# The packaged console tool answers without a display.
env -u DISPLAY "$root/usr/bin/pelora-mmsi" --version | grep -q '^pelora-mmsi ' ||
    fail "the packaged pelora-mmsi does not answer --version"
# It finds its certificate module where the package puts it.
if ! env -u DISPLAY "$root/usr/bin/pelora-mmsi" set --simulate --mmsi 431234560 --yes \
    --record "$work/record.sqlite" --certificate "$work/certificate.pdf" >/dev/null 2>"$work/set.err" ||
    [ ! -s "$work/certificate.pdf" ]; then
    fail "the packaged pelora-mmsi makes no certificate: $(cat "$work/set.err")"
fi
env -u DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/PELORA_MMSI" --version | grep -q '^PELORA_MMSI ' ||
    fail "the packaged PELORA_MMSI does not answer --version without a display"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "The package is complete"
