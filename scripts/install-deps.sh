#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop checks need.
# Skips what is already installed; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake clang-format
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6printsupport6 qt6-translations-l10n
  fonts-ipafont-gothic fonts-ipafont-mincho
  libbenchmark-dev
  libcups2-dev
  xvfb xauth xdotool x11-xserver-utils x11-utils imagemagick poppler-utils
  dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi
  cups cups-client printer-driver-cups-pdf
  dpkg-dev file desktop-file-utils appstream lintian
  # The Windows build's tests under Wine.
  binutils-mingw-w64-x86-64 ninja-build nsis icoutils python3 wine wine64
  # The Japanese locale the installer's test gives Wine, made from its sources.
  locales
  # The browser build's tests in three browser engines.
  brotli zip python3-pil chromium firefox-esr webkit2gtk-driver python3-selenium
)
# The Windows and the browser builds, where the host's own Qt is the one they ship; an
# older host builds them inside a Debian root of a newer release (scripts/build-root.sh).
build_packages=(
  g++-mingw-w64-x86-64-posix emscripten fonttools librsvg2-bin
)
# Node.js and npm drive the browsers; a machine may have them from elsewhere already.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
updated=
install_missing() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  # sudo resets the environment, so the front end is set on apt's own command line.
  [ -n "$updated" ] || "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  updated=1
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

install_missing "${packages[@]}"
# Which of the two the host's Qt, installed above, calls for.
source "$(dirname "$0")/build-root.sh"
if host_has_shipped_qt; then
  install_missing "${build_packages[@]}"
else
  install_missing debootstrap
fi
