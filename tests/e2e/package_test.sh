#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into an empty root and checks
# what a machine without the build tree gets: the files in their places, the dependencies,
# and a program that starts and shows its window.
# Usage: package_test.sh PATH/TO/cpack BUILD_DIR
# Exits 0 when every check passed, 1 when one failed, 77 when dpkg's tools are missing.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

cpack=${1:?usage: package_test.sh PATH/TO/cpack BUILD_DIR}
build=${2:?usage: package_test.sh PATH/TO/cpack BUILD_DIR}
id=org.inscribedangle.InscribedAngle

e2e_begin package 90
for tool in dpkg-deb dpkg-shlibdeps readelf; do
  command -v "$tool" >/dev/null || e2e_skip "$tool is not installed (scripts/install-deps.sh installs it)"
done

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$E2E_DIR/out" >"$E2E_DIR/cpack.log" 2>&1; then
  cat "$E2E_DIR/cpack.log"
  e2e_fail "cpack -G DEB builds the package"
  e2e_end
  exit
fi
deb=$(echo "$E2E_DIR"/out/inscribed-angle_*.deb)
e2e_check "cpack -G DEB builds inscribed-angle_VERSION_ARCH.deb" test -f "$deb"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 fonts-ipafont-gothic fonts-ipafont-mincho; do
  e2e_check "the package depends on $package" grep -Eq "(^|, )$package( |,|$)" <<<"$depends"
done

e2e_check "the package recommends Qt's Japanese texts" \
  grep -q qt6-translations-l10n <<<"$(dpkg-deb -f "$deb" Recommends)"

root=$E2E_DIR/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/inscribed-angle \
  usr/share/applications/$id.desktop \
  usr/share/metainfo/$id.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/$id.svg \
  usr/share/icons/hicolor/16x16/apps/$id.png \
  usr/share/icons/hicolor/48x48/apps/$id.png \
  usr/share/icons/hicolor/256x256/apps/$id.png; do
  e2e_check "the package holds /$file" test -s "$root/$file"
done
e2e_check "the packaged program has no search path of its own" \
  test -z "$(readelf -d "$root/usr/bin/inscribed-angle" | grep -E 'RPATH|RUNPATH')"
if command -v desktop-file-validate >/dev/null; then
  e2e_check "the menu entry is a valid desktop entry" \
    desktop-file-validate "$root/usr/share/applications/$id.desktop"
fi
if command -v appstreamcli >/dev/null; then
  e2e_check "the AppStream metadata validates" \
    appstreamcli validate --no-net --no-color "$root/usr/share/metainfo/$id.metainfo.xml"
fi

# The unpacked program, away from the build tree.
if e2e_start_display --optional; then
  e2e_start_program "$root/usr/bin/inscribed-angle"
  e2e_wait_window '^円周角の定理'
  e2e_expect_window_pixel "the packaged program shows the pale green window" 4 695 "192 255 192"
  e2e_expect_canvas_pixel "and the white canvas" 0 0 "255 255 255"
  [[ -n ${E2E_PACKAGE_SHOT:-} ]] && e2e_save_window "$E2E_PACKAGE_SHOT"
fi

e2e_end
