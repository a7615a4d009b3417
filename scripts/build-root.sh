# Sourced by the Windows and the browser builds. They ship one Qt, built from Debian's own
# source with host tools (moc, rcc, uic) of the same version: a host whose own Qt is that
# version builds directly; an older one builds inside a Debian root of the release that
# ships it, made once with debootstrap and kept in the cache. The host's own system is
# left as it is.

shipped_qt_version=6.8.2
build_root_suite=trixie
# What the two builds need inside the root: the same tools that scripts/install-deps.sh
# installs on a host that builds directly.
build_root_packages=(
  cmake ninja-build patch dpkg-dev python3 zip gzip ca-certificates
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  g++-mingw-w64-x86-64-posix nsis icoutils
  emscripten fonttools librsvg2-bin brotli fonts-ipafont-gothic fonts-ipafont-mincho
)

# True where the host's own Qt tools are the shipped version.
host_has_shipped_qt() {
  [ "$(/usr/lib/qt6/libexec/moc -v 2>/dev/null)" = "moc $shipped_qt_version" ]
}

# in_build_root DIR... -- COMMAND [ARG...]: runs COMMAND inside the root as the calling
# user, in the same folder, with each DIR (and the cache) at its own path there, so that
# what is built inside names the same paths outside. Makes or completes the root first.
in_build_root() {
  local dirs=()
  while [ "$1" != -- ]; do dirs+=("$(realpath -m "$1")") && shift; done
  shift
  local cache=${XDG_CACHE_HOME:-$HOME/.cache}/inscribed-angle
  local rootfs="$cache/debian-$build_root_suite-root"
  dirs+=("$cache")
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  mkdir -p "$cache"

  (
    flock 8
    if [ ! -f "$rootfs/.complete" ]; then
      if ! command -v debootstrap >/dev/null; then
        echo "FAIL - building Qt $shipped_qt_version here needs debootstrap" \
          "(scripts/install-deps.sh installs it)" >&2
        exit 1
      fi
      echo "Making a Debian $build_root_suite root for the Qt $shipped_qt_version builds in $rootfs" >&2
      "${sudo[@]}" rm -rf "$rootfs"
      "${sudo[@]}" debootstrap --variant=minbase "$build_root_suite" "$rootfs" \
        "$(build_root_mirror)" >"$rootfs.log" 2>&1 ||
        { tail -n 20 "$rootfs.log" >&2; exit 1; }
      "${sudo[@]}" touch "$rootfs/.complete"
    fi
    # The package list may have grown since the root was made.
    local missing
    missing=$(build_root_exec "$rootfs" 0 -- bash -c 'for p; do
        dpkg-query -W -f="\${Status}" "$p" 2>/dev/null | grep -q "ok installed$" || echo "$p"
      done' bash "${build_root_packages[@]}")
    if [ -n "$missing" ]; then
      echo "Installing into the Debian $build_root_suite root:" $missing >&2
      # shellcheck disable=SC2086 # one package a word
      build_root_exec "$rootfs" 0 -- bash -c 'apt-get update -qq &&
        apt-get install -y -qq --no-install-recommends "$@"' bash $missing >"$rootfs.log" 2>&1 ||
        { tail -n 20 "$rootfs.log" >&2; exit 1; }
    fi
    # emscripten writes its cache of system libraries as the user that builds.
    [ "$(id -u)" -eq 0 ] || "${sudo[@]}" chown -R "$(id -u):$(id -g)" "$rootfs/usr/share/emscripten/cache"
  ) 8>"$rootfs.lock" || return 1

  build_root_exec "$rootfs" "$(id -u):$(id -g)" "${dirs[@]}" -- "$@"
}

# The host's own Debian mirror, or Debian's default one.
build_root_mirror() {
  local uri
  uri=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null |
    grep -v security | head -n1)
  [ -n "$uri" ] || uri=$(sed -n 's/^deb \(\[[^]]*\] \)\?\([^ ]*\) .*/\2/p' /etc/apt/sources.list \
    2>/dev/null | grep -v security | head -n1)
  echo "${uri:-http://deb.debian.org/debian}"
}

# build_root_exec ROOTFS USER DIR... -- COMMAND...: in a mount namespace of its own, so
# that no mount outlives the command, with /proc, /dev and the folders bound in.
build_root_exec() {
  local rootfs=$1 user=$2
  shift 2
  local dirs=()
  while [ "$1" != -- ]; do dirs+=("$1") && shift; done
  shift
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  local home=/var/tmp/home-${user%%:*}
  # Where / is no mount point of its own (the machine is itself a chroot), its propagation
  # cannot be changed; the mounts below stay in the namespace all the same where no mount
  # is shared with another namespace.
  local propagation=private
  if ! "${sudo[@]}" unshare --mount --propagation private true 2>/dev/null; then
    if grep -q ' shared:' /proc/self/mountinfo; then
      echo "FAIL - no mount namespace of its own can be made for the Debian root" >&2
      return 1
    fi
    propagation=unchanged
  fi
  "${sudo[@]}" unshare --mount --propagation "$propagation" bash -c '
    set -e
    rootfs=$1 user=$2 home=$3 workdir=$4 cache_home=$5
    shift 5
    dirs=()
    while [ "$1" != -- ]; do dirs+=("$1"); shift; done
    shift
    mount -t proc proc "$rootfs/proc"
    mount --rbind /dev "$rootfs/dev"
    for d in "${dirs[@]}"; do
      mkdir -p "$d" "$rootfs$d"
      mount --bind "$d" "$rootfs$d"
    done
    mkdir -p "$rootfs$home" && chown "$user" "$rootfs$home"
    cd "$rootfs"
    exec chroot --userspec="$user" "$rootfs" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
      HOME="$home" DEBIAN_FRONTEND=noninteractive ${CI:+CI=$CI} INSCRIBED_IN_BUILD_ROOT=1 \
      XDG_CACHE_HOME="$cache_home" bash -c "cd \"\$0\" 2>/dev/null || cd /; exec \"\$@\"" "$workdir" "$@"
  ' bash "$rootfs" "$user" "$home" "$PWD" "${XDG_CACHE_HOME:-$HOME/.cache}" "${dirs[@]}" -- "$@"
}
