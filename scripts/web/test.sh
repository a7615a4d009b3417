#!/usr/bin/env bash
# The browser build's tests: the site served by a local static server (each runner starts
# its own, so that it can take the network away), driven from
# outside in Chromium, Firefox and WebKitGTK with real input events, and compared with the
# desktop build's pictures of the same scenarios. A missing browser, driver or tool fails.
# Usage: test.sh WEB_BUILD_DIR LINUX_BUILD_DIR
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
web=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)
site="$web/site"
tests="$root/tests/web"

missing=()
for tool in node npm /usr/bin/chromium /usr/bin/firefox-esr /usr/bin/WebKitWebDriver xvfb-run xauth \
  /usr/bin/python3 "$linux/tests/web_reference"; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
/usr/bin/python3 -c 'import PIL, selenium' 2>/dev/null || missing+=(python3-pil python3-selenium)
[ -f "$site/index.html" ] || missing+=("$site (make web)")
if ((${#missing[@]})); then
  echo "FAIL - the browser tests need ${missing[*]} (scripts/install-deps.sh installs them)" >&2
  exit 1
fi

# The driver's npm package, as its lock file pins it; never a browser of its own.
if [ ! -d "$tests/node_modules/puppeteer-core" ] ||
  [ "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]; then
  (cd "$tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --silent) ||
    { echo "FAIL - the browser tests' npm packages do not install" >&2; exit 1; }
fi

out="$web/test-results"
rm -rf "$out"
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$linux/tests/web_reference" "$out/reference" 2>/dev/null ||
  { echo "FAIL - the desktop's reference pictures could not be made" >&2; exit 1; }

failed=()
# Runs one part of the checks; a part that fails is named again at the end, whatever it
# printed itself.
part() {
  local name=$1 code
  shift
  "$@"
  code=$?
  ((code == 0)) || failed+=("$name (status $code)")
}
# The Qt the site ships: its build string, "Qt 6.8.2 (…)", lies in the program's data.
version=$(grep -aoE 'Qt 6\.[0-9]+\.[0-9]+' "$site/inscribed-angle.wasm" | head -n1)
if [[ $version == "Qt 6.8."* ]]; then
  echo "ok   - the site ships $version"
else
  echo "FAIL - the site ships ${version:-no Qt version that can be read}, not Qt 6.8"
  failed+=("the site's Qt")
fi
xvfb=(xvfb-run -a -s "-screen 0 1920x1080x24")
part "Chromium" node "$tests/browsers.mjs" chromium "$site" "$out/reference" "$out"
part "Firefox" "${xvfb[@]}" node "$tests/browsers.mjs" firefox "$site" "$out/reference" "$out"
part "WebKitGTK" "${xvfb[@]}" /usr/bin/python3 "$tests/webkit.py" "$site" "$out/reference" "$out"
# The browser benchmark once, quickly: it runs and gives its figures' line; no speed is judged.
part "the browser benchmark's smoke run" bash "$root/scripts/web/bench.sh" "$site" --smoke
if ((${#failed[@]})); then
  printf 'FAIL - browser checks: %s\n' "${failed[@]}"
  exit 1
fi
