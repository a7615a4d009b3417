# Sourced by the Qt build scripts. qt_cached PREFIX VERSION WHAT waits for any other build of the
# same Qt on the machine, so that two builds at once do not build it twice; where that Qt
# is in the cache already, it prints the prefix and ends the calling script.
qt_cached() {
  mkdir -p "$(dirname "$1")"
  exec 9>"$1.lock"
  flock 9
  if [ -f "$1/.complete" ]; then
    echo "Reusing the cached Qt $2 for $3 in $1" >&2
    echo "$1"
    exit 0
  fi
}
