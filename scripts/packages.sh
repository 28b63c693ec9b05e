# Debian packages the project needs, by purpose. Sourced by the top-level scripts.
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev
    qt6-l10n-tools qt6-tools-dev
    libbenchmark-dev   # bench/ is built with everything else
    help2man           # the manual pages are made from the programs' own --help
    libqrencode-dev    # the QR code on a Set's certificate and label
    libcups2-dev)      # labels and certificates sent to the workshop's printer (CUPS)
# The record: SQLite on the bench, PostgreSQL when a workshop shares one server.
RUN_PACKAGES=(fonts-noto-cjk fonts-dejavu-core fonts-wine qt6-qpa-plugins libqt6sql6-sqlite libqt6sql6-psql)
# The Debian package (./package.sh): CPack's DEB generator runs dpkg-shlibdeps and file.
PACKAGE_PACKAGES=(dpkg-dev file)
# A window on a virtual display: the package's start check and the README's screenshot.
DISPLAY_PACKAGES=(xvfb xauth xdotool)
# Retaking the README's screenshot (scripts/screenshot.sh).
DOC_PACKAGES=("${DISPLAY_PACKAGES[@]}" imagemagick)
# The Windows programs, built here (scripts/windows-build.sh) with the posix-threads MinGW-w64
# compilers the Windows Qt is built with.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
# The Windows installer and its signature (./package.sh --windows): wixl makes the MSI from
# packaging/windows/pelora-mmsi.wxs and msitools' msibuild adds to it; osslsigncode signs the
# programs and the MSI, and checks the signatures in the tests.
WINDOWS_INSTALLER_PACKAGES=(wixl msitools osslsigncode)
# Building the Windows Qt from Debian's sources (packaging/windows/build-qt.sh): the sources
# (dpkg-dev), SQLite's single-file form (tcl), Qt's host tools and C and C++ compilers.
WINDOWS_QT_BUILD_PACKAGES=("${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" dpkg-dev tcl xz-utils
    qt6-base-private-dev gcc-mingw-w64-x86-64-posix)
# Running them under Wine (tests/windows/run.sh); Qt's offscreen platform takes DejaVu fonts.
WINE_PACKAGES=(wine wine64 fonts-dejavu-core)
# Printing under Wine (tests/windows/printing_under_wine.sh): a throwaway cupsd that Wine's
# spooler reaches (Wine loads libcups2 to reach it), and the PostScript job it
# gets drawn by Ghostscript to read its QR code.
WINE_PRINTING_PACKAGES=(cups-daemon cups-client libcups2 ghostscript zbar-tools)
# The record's tests start a throwaway PostgreSQL server (initdb, pg_ctl) and run some steps as
# an unprivileged user or in a namespace of their own (setpriv, unshare: util-linux).
TEST_PACKAGES=(clang libclang-rt-14-dev g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
    "${PACKAGE_PACKAGES[@]}" "${DISPLAY_PACKAGES[@]}" desktop-file-utils appstream
    "${WINDOWS_PACKAGES[@]}" "${WINDOWS_INSTALLER_PACKAGES[@]}" "${WINE_PACKAGES[@]}"
    "${WINE_PRINTING_PACKAGES[@]}" postgresql
    util-linux openssl
    lintian bash-completion   # Debian's checker on the package; its completion, sourced
    poppler-utils zbar-tools   # certificates: pages to images and text, QR codes decoded
    cups-daemon cups-client)   # printing: a throwaway cupsd of the tests' own, cupsdisable
