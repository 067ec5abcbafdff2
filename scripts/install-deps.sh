#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Pelorn need.
# Idempotent and quick when everything is present: only missing packages are fetched.
set -euo pipefail

PACKAGES=(
    # toolchain
    cmake ninja-build g++ pkg-config make
    # Qt 6 and libraries
    qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-websockets-dev
    # Qt's font cache, which the views empty once they are released (QFontCache)
    qt6-base-private-dev
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml-workerscript
    qml6-module-qtquick-dialogs qml6-module-qt-labs-platform
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qttest qt6-declarative-dev-tools
    # the views' icon set (Material Icons, Apache-2.0), found by fontconfig as "Material Icons"
    fonts-material-design-icons-iconfont
    # colour emoji, which phone notifications are full of
    fonts-noto-color-emoji
    # a UI font with medium and semibold faces, for the picture gallery
    fonts-inter
    libqt6svg6
    # translations: the CMake functions (qt6-tools-dev), lupdate and lrelease (qt6-l10n-tools),
    # Qt's own texts in every language (qt6-translations-l10n)
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libqrencode-dev nlohmann-json3-dev libbenchmark-dev libssl-dev libxcb1-dev
    # runtime (qt6-wayland: Wayland sessions without XWayland)
    openssl dbus dbus-daemon qt6-wayland
    # test tools
    python3-websockets python3-dbus python3-gi python3-dbusmock libglib2.0-bin
    avahi-daemon avahi-utils iproute2 zbar-tools
    xvfb x11-utils desktop-file-utils appstream groff-base
    # packaging (dpkg-parsechangelog, dpkg-shlibdeps)
    dpkg-dev
)

# Targets outside `make test` name the extra packages they need: fuzzing its compiler,
# `make package` debhelper, `make package-check` lintian and devscripts (hardening-check).
PACKAGES+=("$@")

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# Package lists may be stale or absent on a fresh machine.
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
