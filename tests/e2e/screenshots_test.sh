#!/usr/bin/env bash
# The README's pictures against what the program draws now: scripts/screenshots.sh makes
# both again from the built program into a scratch folder, and every pixel of each window
# must equal the committed picture's. A difference means the pictures no longer tell the
# truth: look at the difference image, and if the program is right, run make screenshots.
# Usage: screenshots_test.sh BUILD_DIR
# Exits 0 when both match, 1 when one differs or cannot be made, 77 when no X server can be
# started.
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: screenshots_test.sh BUILD_DIR}
artifacts=${E2E_ARTIFACTS:-$PWD/e2e-artifacts}

command -v compare >/dev/null || {
  echo "skipped: compare is not installed (scripts/install-deps.sh installs imagemagick)"
  [[ ${CI:-} == true ]] && exit 1
  exit 77
}
made=$(mktemp -d "${TMPDIR:-/tmp}/e2e-screenshots-test.XXXXXX")
trap 'rm -rf "$made"' EXIT

bash "$repo/scripts/screenshots.sh" "$build" "$made"
status=$?
((status == 0 || status == 77)) || echo "FAIL - the screenshots could not be made"
((status == 0)) || exit "$status"

# The pictures were drawn with FreeType 2.12 (Debian 12). FreeType 2.13 makes up the bold
# of a face without one a little differently (the read-outs' degree signs), so elsewhere
# every pixel the program paints must still be the same, and only letters' smoothed edges
# may differ, as between the desktop and the browser.
freetype=$(dpkg-query -W -f='${Version}' libfreetype6 2>/dev/null)
[[ $freetype == 2.12.* ]] && exact=true || exact=false

failed=0
for name in screenshot-initial screenshot-aids; do
  committed=$repo/docs/$name.png
  # The number of pixels that differ at all; compare fails outright on another size.
  differing=$(compare -metric AE "$committed" "$made/$name.png" "$made/$name-diff.png" 2>&1)
  if [[ $differing == 0 ]]; then
    echo "ok   - docs/$name.png is what the program draws"
    continue
  fi
  if [[ $exact == false ]] &&
    /usr/bin/python3 "$repo/tests/web/compare.py" "$committed" "$made/$name.png" >/dev/null; then
    echo "ok   - docs/$name.png is what the program draws, but for $differing pixels of" \
      "letters' edges under FreeType $freetype"
    continue
  fi
  failed=1
  echo "FAIL - docs/$name.png is not what the program draws: $differing pixels differ"
  mkdir -p "$artifacts"
  cp "$made/$name.png" "$artifacts/$name-now.png"
  [[ -f $made/$name-diff.png ]] && cp "$made/$name-diff.png" "$artifacts/$name-diff.png"
  echo "       now: $artifacts/$name-now.png; where they differ: $artifacts/$name-diff.png"
done
exit "$failed"
