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
  xvfb xdotool x11-xserver-utils x11-utils imagemagick poppler-utils
  dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi
  cups cups-client printer-driver-cups-pdf
  dpkg-dev file desktop-file-utils appstream lintian
  # The Windows build (make windows) and its tests under Wine.
  g++-mingw-w64-x86-64-posix ninja-build nsis icoutils python3 wine wine64
  # The Japanese locale the installer's test gives Wine, made from its sources.
  locales
  # The browser build (make web) and its tests in three browser engines.
  emscripten fonttools librsvg2-bin brotli zip python3-pil
  chromium firefox-esr webkit2gtk-driver python3-selenium
)
# Node.js and npm drive the browsers; a machine may have them from elsewhere already.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "Installing: ${missing[*]}"
# sudo resets the environment, so the front end is set on apt's own command line.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
