# Wine settings shared by the scripts that run the Windows build. Source it with
# WINEPREFIX set; it must lie outside every folder a packer walks, since a prefix links
# drive Z: to the whole file system.

# Wine takes only an absolute prefix.
export WINEPREFIX=$(realpath -m "${WINEPREFIX:?}")
export WINEARCH=win64
# Quiet, and a new prefix offers no Mono or Gecko download; nor does Wine copy a Start-menu
# entry into this machine's own menus, where a test's entry would outlive its prefix.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine names a Windows program's files in the locale's character set: under none (a bare
# machine has no LANG) it cannot write a Japanese name, and an installer then puts nothing
# into 円周角の定理 and still reports success.
export LC_ALL=C.UTF-8
# A Wine process that finds no D-Bus session starts one, which outlives the prefix's own
# server; the Windows programs need none.
export DBUS_SESSION_BUS_ADDRESS=disabled:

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

# Japanese Windows' ANSI code page (932), which Wine takes from the Unix locale: as a
# machine may have no Japanese locale, it is compiled into DIR from the C library's sources.
wine_japanese_locale() {
  local dir=$1
  if [[ ! -f $dir/ja_JP.UTF-8/LC_CTYPE ]]; then
    if ! command -v localedef >/dev/null || [[ ! -f /usr/share/i18n/locales/ja_JP ]]; then
      echo "FAIL - the Japanese locale needs localedef and the locales package" \
        "(scripts/install-deps.sh installs it)" >&2
      exit 1
    fi
    rm -rf "$dir"
    mkdir -p "$dir"
    if ! localedef -i ja_JP -f UTF-8 "$dir/ja_JP.UTF-8.part" >"$dir.log" 2>&1; then
      echo "FAIL - localedef could not make the Japanese locale" >&2
      tail -n 5 "$dir.log" >&2
      exit 1
    fi
    mv "$dir/ja_JP.UTF-8.part" "$dir/ja_JP.UTF-8"
  fi
  export LOCPATH=$dir LC_ALL=ja_JP.UTF-8
}

# Fails, naming them, while a process other than the given ones runs with this prefix in
# its environment: a Windows program, or whatever it started. Waits a little for those on
# their way out.
wine_leftovers() {
  local i pid found
  for ((i = 0; i < 30; i++)); do
    found=
    for pid in $(cd /proc && echo [0-9]*); do
      [[ " $* " == *" $pid "* || $pid == "$$" || $pid == "$BASHPID" ]] && continue
      grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null || continue
      found+="$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"$'\n'
    done
    [[ -z $found ]] && return 0
    sleep 0.1
  done
  printf '%s' "$found"
  return 1
}

# A host path as Wine names it on drive Z:.
wine_path() {
  local p
  p=$(realpath -m "$1")
  echo "Z:${p//\//\\}"
}
