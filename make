#!/bin/sh
# The first command on a bare Debian machine, which may lack make itself: installs make,
# and bash for scripts/install-deps.sh, then hands every argument to make, whose deps
# target installs the rest. With make at hand, `make run` and `make test` do the same.
#   ./make run     ./make test     ./make package
set -eu
cd "$(dirname "$0")"

missing=
for tool in make bash; do
  command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done

if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    as_root=
  elif command -v sudo >/dev/null 2>&1; then
    as_root=sudo
  else
    echo "./make: installing$missing needs root: run it as root, or install sudo" >&2
    exit 1
  fi
  echo "Installing:$missing"
  # sudo resets the environment, so the front end is set on apt's own command line.
  $as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # shellcheck disable=SC2086 # one word per package
  $as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

exec make "$@"
