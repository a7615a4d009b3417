#!/usr/bin/env bash
# make bench-web: the browser build's main-thread time per pointer move in headless
# Chromium, against a bare Qt window for WebAssembly built with the same Qt (the floor) and
# against JSXGraph drawing the same figure, all fed the same drag of P with the arc band
# on; its frame rate with the CPU slowed 4x; and its start over a throttled network, cold
# and warm. The site is served as a well-configured host serves it: the precompressed
# twins with their Content-Encoding. The figures come from DevTools traces (bench/web/).
#
# Usage: bench.sh SITE_DIR [--smoke]
#   ROUNDS=n (5)  MOVES=n (600)  MOVE_HZ=n (60)  STARTS=n (2)  COMPOSITING=gpu|software
#   --smoke: one quick round (ROUNDS=1 MOVES=20 STARTS=1) and a check of the last line
# The last line is
#   web_move_ratio=<ours / JSXGraph> web_floor_ratio=<ours / floor> fps_slow=<fps> first_figure_s=<s>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
site=$(cd "${1:?usage: bench.sh SITE_DIR [--smoke]}" && pwd)
smoke=false
[[ ${2:-} == --smoke ]] && smoke=true
bench="$root/bench/web"
# The floor and the yardstick's pages are built beside the site.
build=$(mkdir -p "$site/../bench-web" && cd "$site/../bench-web" && pwd)
jobs=${JOBS:-8}
((jobs > 8)) && jobs=8

missing=()
for tool in node npm /usr/bin/chromium /usr/bin/python3; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
/usr/bin/python3 -c 'import PIL' 2>/dev/null || missing+=(python3-pil)
[ -f "$site/index.html" ] || missing+=("$site/index.html (make web)")
if ((${#missing[@]})); then
  echo "bench-web: needs ${missing[*]} (scripts/install-deps.sh installs them)" >&2
  exit 1
fi

# The driver and the yardstick, as their lock files pin them; never a browser of npm's.
for folder in "$root/tests/web" "$bench"; do
  if [ ! -d "$folder/node_modules" ] ||
    [ "$folder/package-lock.json" -nt "$folder/node_modules/.package-lock.json" ]; then
    (cd "$folder" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --silent)
  fi
done

# The floor, built with the cached Qt for WebAssembly that the program is built with.
bash "$here/build-floor.sh" "$build" "$jobs"
floor="$build/floor"

pages="$build/pages"
rm -rf "$pages"
mkdir -p "$pages/floor" "$pages/jsxgraph"
cp "$bench/floor/index.html" "$floor/floor-window.js" "$floor/floor-window.wasm" "$pages/floor/"
cp "$bench/jsxgraph/index.html" "$bench/node_modules/jsxgraph/distrib/jsxgraphcore.js" \
  "$bench/node_modules/jsxgraph/distrib/jsxgraph.css" "$pages/jsxgraph/"

# The browser tests' server: .wasm as application/wasm and the precompressed twins.
server="$root/tests/web/serve.py"
servers=()
cleanup() {
  local pid
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
freePort() {
  /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
serve() {
  local port=$1 folder=$2 i
  /usr/bin/python3 "$server" "$port" "$folder" >"$build/server-$port.log" 2>&1 &
  servers+=($!)
  for ((i = 0; i < 50; i++)); do
    /usr/bin/python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" \
      2>/dev/null && return 0
    sleep 0.1
  done
  echo "bench-web: the server on port $port did not answer" >&2
  exit 1
}
sitePort=$(freePort)
serve "$sitePort" "$site"
pagesPort=$(freePort)
serve "$pagesPort" "$pages"

if $smoke; then
  export ROUNDS=1 MOVES=20 STARTS=1
fi
out="$build/results"
rm -rf "$out"
mkdir -p "$out"
set +e
node "$bench/bench.mjs" "http://127.0.0.1:$sitePort/" "http://127.0.0.1:$pagesPort/floor/" \
  "http://127.0.0.1:$pagesPort/jsxgraph/" "$out" | tee "$out/bench.log"
status=${PIPESTATUS[0]}
set -e
((status == 0)) || exit "$status"

if $smoke; then
  number='[0-9]+(\.[0-9]+)?'
  if ! tail -n 1 "$out/bench.log" | grep -Eqx "web_move_ratio=$number web_floor_ratio=$number fps_slow=$number first_figure_s=$number"; then
    echo "FAIL bench-web smoke: the last line is not web_move_ratio=… web_floor_ratio=… fps_slow=… first_figure_s=…" >&2
    exit 1
  fi
  # On standard error, so that the figures stay the last line of the output.
  echo "PASS bench-web smoke" >&2
fi
