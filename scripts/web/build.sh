#!/usr/bin/env bash
# make web: the program for the browser, built with Debian's emscripten against a Qt
# built for WebAssembly, put together with its page into BUILD_DIR/site and packed as a
# zip of that folder. Qt for WebAssembly is built once and cached (see README).
# Usage: build.sh BUILD_DIR JOBS
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${2:-$(nproc)}

source "$root/scripts/build-root.sh"
if [ -z "${INSCRIBED_IN_BUILD_ROOT:-}" ] && ! host_has_shipped_qt; then
  in_build_root "$root" "$build" -- bash "$0" "$build" "$jobs"
  exit
fi

missing=()
for tool in emcc em++ ninja cmake pyftsubset rsvg-convert gzip brotli zip apt-get dpkg-source \
  /usr/bin/python3; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
  echo "FAIL - the browser build needs ${missing[*]} (scripts/install-deps.sh installs them)" >&2
  exit 1
fi

qt=$(bash "$here/build-qt.sh" "$build" "$jobs" | tail -n 1)
# Debian's emscripten finds its JavaScript tools (acorn) among Debian's node modules.
export EMSDK="$qt/emsdk" EMSCRIPTEN=/usr/share/emscripten NODE_PATH=/usr/share/nodejs

program="$build/program"
# A build made against another Qt (other options or patches) keeps that Qt in its cache.
if [ -f "$program/CMakeCache.txt" ] && ! grep -q "^Qt6_DIR:PATH=$qt/" "$program/CMakeCache.txt"; then
  rm -rf "$program"
fi
"$qt/bin/qt-cmake" -S "$root" -B "$program" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$program" --parallel "$jobs"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$program/CMakeCache.txt")
site="$build/site"
rm -rf "$site"
mkdir -p "$site/fonts" "$site/icons"
cp "$program/app/inscribed-angle.js" "$program/app/inscribed-angle.wasm" "$site/"
cp "$root/web/index.html" "$root/web/page.js" "$root/web/controls.js" "$root/web/tone.js" "$root/web/page.css" "$root/web/manifest.webmanifest" \
  "$site/"

# The faces, cut to what the window shows, and the whole Gothic face for typed names with
# the list of its characters.
/usr/bin/python3 "$here/cut-fonts.py" "$site/fonts" \
  "$root/app" "$root/display" "$root/aids" "$root/tools" "$root/interaction" >/dev/null
cp "$root/web/fonts-README.txt" "$site/fonts/README.txt"
# The licence's text, from the stanza of Debian's copyright file that holds it.
awk '/^License: IPA-1$/ { body = 1; next }
  body && /^ / { sub(/^ /, ""); if ($0 == ".") $0 = ""; print; printed = 1; next }
  { body = 0 } printed { exit }' /usr/share/doc/fonts-ipafont-gothic/copyright >"$site/fonts/LICENSE.txt"

# The icon at the sizes browsers and home screens ask for.
svg="$root/desktop/icons/org.inscribedangle.InscribedAngle.svg"
for size in 32 180 192 512; do
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$site/icons/icon-$size.png"
done

# Precompressed twins of the big files, for hosts that send them (see README); the page
# works the same without.
for file in "$site/inscribed-angle.wasm" "$site/inscribed-angle.js" "$site"/fonts/*.ttf \
  "$site"/fonts/*.json; do
  brotli -q 11 -f -o "$file.br" "$file" &
  gzip -9 -n -k -f "$file" &
done
wait

# What the page loads before the first figure, with sizes for its progress bar, and the
# service worker that keeps every file of this version.
/usr/bin/python3 - "$site" "$version" "$root/web" <<'PY'
import hashlib, json, os, sys
site, version = sys.argv[1], sys.argv[2]
first = ["inscribed-angle.wasm", "fonts/page-gothic-cut.ttf", "fonts/page-mincho-cut.ttf"]
# These files, asked for by the page's head: fetched as page.js fetches them, so that its
# requests find them on their way, and the program's script as page.js adds it.
preload = ['<link rel="preload" href="%s" as="fetch" crossorigin>' % n for n in first]
preload.append('<link rel="preload" href="inscribed-angle.js" as="script">')
index = os.path.join(site, "index.html")
page = open(index, encoding="utf-8").read()
with open(index, "w", encoding="utf-8") as out:
    out.write(page.replace("@PRELOAD@", "\n  ".join(preload)))
files = []
digest = hashlib.sha256()
for folder, _, names in sorted(os.walk(site)):
    for name in sorted(names):
        path = os.path.join(folder, name)
        relative = os.path.relpath(path, site)
        with open(path, "rb") as f:
            data = f.read()
        digest.update(relative.encode() + b"\0" + data)
        files.append(relative)
full = version + "-" + digest.hexdigest()[:12]
# The face for names, which the page fetches once the figure is up, with its characters.
face = "fonts/page-gothic-whole.ttf"
json.dump({
    "version": full,
    "first": [{"name": n, "size": os.path.getsize(os.path.join(site, n))} for n in first],
    "face": {"name": face, "size": os.path.getsize(os.path.join(site, face)),
             "characters": "fonts/page-gothic-whole.json"},
}, open(os.path.join(site, "files.json"), "w"), ensure_ascii=False, indent=1)
# The service worker keeps the version's files, the twins left out (the server's choice).
kept = ["./"] + [f for f in files + ["files.json"] if not f.endswith((".br", ".gz"))]
template = open(os.path.join(sys.argv[3], "sw.js"), encoding="utf-8").read()
with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as out:
    out.write(template.replace("@VERSION@", full)
              .replace("@FILES@", json.dumps(sorted(kept), ensure_ascii=False)))
PY

name=inscribed-angle-$version-web
rm -f "$build/$name.zip"
(cd "$site" && zip -q -r -X "$build/$name.zip" .)
echo "Wrote $site and $build/$name.zip"
