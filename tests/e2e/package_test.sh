#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into an empty root and checks
# what a machine without the build tree gets: the files in their places, the dependencies,
# a package that lintian finds no fault with, and a program that starts and shows its window.
# Usage: package_test.sh PATH/TO/cpack BUILD_DIR
# Exits 0 when every check passed, 1 when one failed, 77 when a tool it needs is missing
# (1 with CI=true: a CI machine without them is broken, not a reason to leave checks out).
set -uo pipefail
source "$(dirname "$0")/lib.sh"

cpack=${1:?usage: package_test.sh PATH/TO/cpack BUILD_DIR}
build=${2:?usage: package_test.sh PATH/TO/cpack BUILD_DIR}
id=org.inscribedangle.InscribedAngle

e2e_begin package 300
for tool in dpkg-deb dpkg-shlibdeps readelf lintian man desktop-file-validate appstreamcli; do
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
# Debian 13 names Qt's libraries with t64 (64-bit time) after them.
for package in libqt6core6 libqt6gui6 libqt6widgets6 fonts-ipafont-gothic fonts-ipafont-mincho; do
  e2e_check "the package depends on $package" grep -Eq "(^|, )$package(t64)?( |,|$)" <<<"$depends"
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
  usr/share/icons/hicolor/256x256/apps/$id.png \
  usr/share/man/man1/inscribed-angle.1.gz \
  usr/share/man/ja/man1/inscribed-angle.1.gz \
  usr/share/doc/inscribed-angle/copyright \
  usr/share/doc/inscribed-angle/changelog.Debian.gz; do
  e2e_check "the package holds /$file" test -s "$root/$file"
done

# Every error and every warning fails; pedantic findings are shown too. The overrides
# name the few findings that do not apply, each with its reason.
# Debian 13's lintian also reports the AppStream validator's warning of the missing
# homepage, which the metadata explains and its own checks below allow alone; Debian 12's
# knows no such tag, and an override of it would be an error there.
suppressed=()
lintian-explain-tags appstream-metadata-validation-failed >/dev/null 2>&1 &&
  suppressed=(--suppress-tags appstream-metadata-validation-failed)
e2e_check "lintian finds no error and no warning" \
  lintian --fail-on error,warning --pedantic --tag-display-limit 0 "${suppressed[@]}" "$deb"

# The manual page renders in both languages without a complaint from groff, and its NAME
# line is the one whatis and apropos read.
for page in man1 ja/man1; do
  e2e_check "the manual page $page/inscribed-angle.1 renders without warnings" \
    test -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l \
      "$root/usr/share/man/$page/inscribed-angle.1.gz" 2>&1 >/dev/null)"
done
e2e_check "the English manual page is named for the program" \
  grep -q '^inscribed-angle \\- teaching aid for the inscribed angle theorem$' \
  <(zcat "$root/usr/share/man/man1/inscribed-angle.1.gz")
e2e_check "the Japanese manual page is named for the program" \
  grep -q '^inscribed-angle \\- 円周角の定理を確かめる教材$' \
  <(zcat "$root/usr/share/man/ja/man1/inscribed-angle.1.gz")

# The package's version is that of its newest changelog entry, and the metadata's licence
# is the one the copyright file gives for the whole program.
e2e_check "the changelog's newest entry is the package's version" \
  test "$(zcat "$root/usr/share/doc/inscribed-angle/changelog.Debian.gz" | head -n 1 |
    sed -E 's/^inscribed-angle \(([^)]*)\).*/\1/')" = "$(dpkg-deb -f "$deb" Version)"
e2e_check "the copyright file is machine-readable and the program is GPL-3+" \
  grep -Pzq '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n(.+\n)*\nFiles: \*\nCopyright: .+\nLicense: GPL-3\+\n' \
  "$root/usr/share/doc/inscribed-angle/copyright"
e2e_check "the AppStream metadata gives the same licence" \
  grep -q '<project_license>GPL-3.0-or-later</project_license>' \
  "$root/usr/share/metainfo/$id.metainfo.xml"
e2e_check "the packaged program has no search path of its own" \
  test -z "$(readelf -d "$root/usr/bin/inscribed-angle" | grep -E 'RPATH|RUNPATH')"
e2e_check "the menu entry is a valid desktop entry" \
  desktop-file-validate "$root/usr/share/applications/$id.desktop"
# No error and no warning but Debian 13's of the missing homepage, which the metadata
# explains (Debian 12's appstreamcli knows no such finding, nor a way to lower it).
appstream_faults() {
  appstreamcli validate --pedantic --no-net --no-color "$1" >"$E2E_DIR/appstream.log"
  local status=$?
  grep -E '^[EW]: ' "$E2E_DIR/appstream.log" | grep -v ' url-homepage-missing$'
  ((status == 0)) || grep -Eq '^[EW]: ' "$E2E_DIR/appstream.log" || echo "status $status"
}
e2e_check "the AppStream metadata validates, pedantically" \
  test -z "$(appstream_faults "$root/usr/share/metainfo/$id.metainfo.xml")"
# Beyond errors and warnings, the only findings are the three that the metadata's comment
# explains: a new one, such as a missing release or licence, fails here.
appstream_findings() {
  appstreamcli validate --pedantic --no-net --no-color "$1" |
    sed -nE 's/^[EWIP]: [^ ]+ ([a-z0-9-]+)$/\1/p' | sort | tr '\n' ' '
}
e2e_check "the AppStream metadata has no pedantic finding but those it explains" \
  grep -Eqx "cid-contains-uppercase-letter description-first-word-not-capitalized \
(developer-info-missing )?summary-first-word-not-capitalized (url-homepage-missing )?" \
  <<<"$(appstream_findings "$root/usr/share/metainfo/$id.metainfo.xml")"
e2e_check "the AppStream metadata names the package's release" \
  grep -q "<release version=\"$(dpkg-deb -f "$deb" Version | sed 's/-[^-]*$//')\"" \
  "$root/usr/share/metainfo/$id.metainfo.xml"

# The unpacked program, away from the build tree.
if e2e_start_display --optional; then
  e2e_start_program "$root/usr/bin/inscribed-angle"
  e2e_wait_window '^円周角の定理'
  e2e_expect_window_pixel "the packaged program shows the pale green window" 4 695 "192 255 192"
  e2e_expect_canvas_pixel "and the white canvas" 0 0 "255 255 255"
  [[ -n ${E2E_PACKAGE_SHOT:-} ]] && e2e_save_window "$E2E_PACKAGE_SHOT"
fi

e2e_end
