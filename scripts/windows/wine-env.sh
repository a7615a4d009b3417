# Wine settings shared by the scripts that run the Windows build. Source it with
# WINEPREFIX set; it must lie outside every folder a packer walks, since a prefix links
# drive Z: to the whole file system.

# Wine takes only an absolute prefix.
export WINEPREFIX=$(realpath -m "${WINEPREFIX:?}")
export WINEARCH=win64
# Quiet, and a new prefix offers no Mono or Gecko download.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# Wine keeps the host's QT_ variables from Windows programs, and passes on WINEQT_ ones
# under their QT_ names: a test's QT_QPA_PLATFORM=offscreen must reach the Windows Qt.
wine_forward_qt_env() {
  local name
  for name in $(compgen -e); do
    [[ $name == QT_* ]] && export "WINE$name=${!name}"
  done
  return 0
}

# Fails loudly when Wine cannot run: a missing Windows check is never a pass.
wine_prepare_prefix() {
  if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
    echo "FAIL - Wine is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [[ ! -f $WINEPREFIX/.ready ]]; then
      rm -rf "$WINEPREFIX"
      if ! wineboot -i >"$WINEPREFIX.log" 2>&1 || ! wineserver -w; then
        echo "FAIL - wineboot could not make the Wine prefix $WINEPREFIX" >&2
        tail -n 20 "$WINEPREFIX.log" >&2
        exit 1
      fi
      touch "$WINEPREFIX/.ready"
    fi
  ) 9>"$WINEPREFIX.lock"
}

# A host path as Wine names it on drive Z:.
wine_path() {
  local p
  p=$(realpath -m "$1")
  echo "Z:${p//\//\\}"
}
