# Debian packages the project needs, by purpose. Sourced by the top-level scripts.
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev)
RUN_PACKAGES=(fonts-noto-cjk qt6-qpa-plugins)
TEST_PACKAGES=(clang libclang-rt-14-dev g++-mingw-w64-x86-64)
