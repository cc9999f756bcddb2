# Shared by the scripts in this folder: installs the Debian packages a step
# needs and builds the project with CMake. Sourced, not run.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Packages every build needs: compiler, CMake, Ninja, GoogleTest and Qt 6.
# rsvg-convert (librsvg2-bin) makes the icon's PNGs. The translations need
# lupdate and lrelease (qt6-l10n-tools) and Qt's CMake support for them
# (qt6-tools-dev); qt6-translations-l10n has Qt's own German texts for the
# window's tests.
BUILD_PACKAGES=(g++ cmake ninja-build libgtest-dev qt6-base-dev qt6-charts-dev fonts-dejavu-core librsvg2-bin
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)

# The Debian package: CPack calls dpkg-shlibdeps (dpkg-dev); file and
# binutils (strip) are needed by CPack's DEB generator.
PACKAGE_PACKAGES=(dpkg-dev file binutils)

# The checks of the installed files and the package, and the end-to-end test
# on a real X server.
CHECK_PACKAGES=(desktop-file-utils appstream lintian xvfb xdotool imagemagick python3)

# The arm64 cross build: Debian's cross compiler and qemu-user to run it.
CROSS_PACKAGES=(g++-aarch64-linux-gnu qemu-user file)

# The fuzzer is built with clang and its sanitizer runtime.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

SANITIZE_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

# Installs those of the given Debian packages that are missing; does nothing
# when all are present. Uses sudo when not run as root.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing Debian packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

# configure BUILD_DIR [extra CMake arguments...]
# (later arguments override earlier ones, so -DCMAKE_BUILD_TYPE may be given)
configure() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DELLIPSE_WERROR=ON "$@"
}

# configure_and_build BUILD_DIR [extra CMake arguments...]
# Configures as configure does and builds everything.
configure_and_build() {
    configure "$@"
    cmake --build "$1" --parallel "$(nproc)"
}

# configure_and_build_target BUILD_DIR TARGET [extra CMake arguments...]
# Configures as configure does and builds only TARGET and what it needs.
configure_and_build_target() {
    local dir="$1" target="$2"
    shift 2
    configure "$dir" "$@"
    cmake --build "$dir" --parallel "$(nproc)" --target "$target"
}
