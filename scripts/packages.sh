# Debian packages the project needs, by purpose. Sourced by the top-level scripts.
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev
    qt6-l10n-tools qt6-tools-dev
    libbenchmark-dev)  # bench/ is built with everything else
RUN_PACKAGES=(fonts-noto-cjk fonts-wine qt6-qpa-plugins)
# The Debian package (./package.sh): CPack's DEB generator runs dpkg-shlibdeps and file.
PACKAGE_PACKAGES=(dpkg-dev file)
# A window on a virtual display: the package's start check and the README's screenshot.
DISPLAY_PACKAGES=(xvfb xauth xdotool)
# Retaking the README's screenshot (scripts/screenshot.sh).
DOC_PACKAGES=("${DISPLAY_PACKAGES[@]}" imagemagick)
TEST_PACKAGES=(clang libclang-rt-14-dev g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
    "${PACKAGE_PACKAGES[@]}" "${DISPLAY_PACKAGES[@]}" desktop-file-utils appstream)
