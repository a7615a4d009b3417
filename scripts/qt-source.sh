#!/usr/bin/env bash
# Fetches Debian's own qt6-base source package of the given version into a folder, once:
# the Windows and the browser builds of Qt start from it. Prints the source folder.
# Usage: qt-source.sh PARENT_DIR QT_VERSION
set -euo pipefail

src_parent=$(mkdir -p "$1" && cd "$1" && pwd)
qt_version=$2

src=$(ls -d "$src_parent"/qt6-base-"$qt_version"* 2>/dev/null | head -n1 || true)
if [ -n "$src" ] && [ -f "$src/configure" ]; then
  echo "$src"
  exit 0
fi

# A private apt configuration, made from the machine's own Debian archive with source
# entries added: the system's lists and caches stay as they are.
apt_dir="$src_parent/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -e "$f" ] || continue
  sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f" >>"$apt_dir/sources.list"
done
apt_opts=(
  -o Dir::Etc::SourceList="$apt_dir/sources.list"
  -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::Cache="$apt_dir/cache"
  -o Debug::NoLocking=1
  # The downloads land in folders of this user, which apt's own download user cannot reach.
  -o APT::Sandbox::User="$(id -un)"
)

find "$src_parent" -mindepth 1 -maxdepth 1 ! -name apt -exec rm -rf {} +
echo "Fetching Debian's qt6-base $qt_version source" >&2
apt-get "${apt_opts[@]}" -qq update >&2
debian_version=$(apt-cache "${apt_opts[@]}" showsrc qt6-base |
  sed -n 's/^Version: //p' | grep "^$qt_version" | sort -V | tail -n1)
if [ -z "$debian_version" ]; then
  echo "No qt6-base $qt_version source in the configured archive" >&2
  exit 1
fi
(cd "$src_parent" && apt-get "${apt_opts[@]}" -qq source "qt6-base=$debian_version" >&2)
ls -d "$src_parent"/qt6-base-"$qt_version"* | head -n1
