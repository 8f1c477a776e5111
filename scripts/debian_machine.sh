# A throw-away Debian machine in a folder, for the checks that must start from a system that
# has none of our packages: a minimal base made once with debootstrap and kept in a cache
# outside the clone, copied afresh for every check, and entered through chroot in a mount
# namespace of its own. Sourced after scripts/common.sh, not run. Needs root.
#
# Each Debian release the program is proven on has a base and a download cache of its own,
# under $CORVANE_MACHINE_CACHE/<codename>/. A check picks its release with
# corvane_use_release before it makes a machine. Beside them, ccache/ holds the compiler
# cache that every machine's builds use (and .ci/run's own builds).
#
#   CORVANE_MACHINE_CACHE   where the bases, the downloaded .debs and the compiler cache are
#                           kept (default /var/cache/corvane-tcp-monitor)
#   CORVANE_DEBIAN_MIRROR   Debian mirror (default http://deb.debian.org/debian)

corvane_machine_cache=${CORVANE_MACHINE_CACHE:-/var/cache/corvane-tcp-monitor}
corvane_debian_mirror=${CORVANE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
corvane_ccache_dir=$corvane_machine_cache/ccache

# The releases the program is proven on, oldest first; the first is the default.
corvane_debian_releases=(bookworm trixie)

corvane_require_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "$(basename "$0") needs root: it creates a chroot and mounts inside it." >&2
    exit 1
  fi
}

# corvane_use_release [codename]: the release the machines below are made of. Sets
# corvane_release, corvane_release_name ("Debian 13") and corvane_release_cache.
corvane_use_release() {
  corvane_release=${1:-${corvane_debian_releases[0]}}
  case "$corvane_release" in
    bookworm) corvane_release_name="Debian 12" ;;
    trixie)   corvane_release_name="Debian 13" ;;
    *) echo "unknown Debian release \"$corvane_release\"; known: ${corvane_debian_releases[*]}" >&2
       exit 2 ;;
  esac
  corvane_release_cache="$corvane_machine_cache/$corvane_release"
}

# Prints the folder of the release's pristine base system, making it first when it is absent
# or was left half-made. Several checks may ask at once: one makes it, the others wait.
corvane_debian_base() {
  local cache=$corvane_release_cache base="$corvane_release_cache/minbase"
  mkdir -p "$cache/apt-archives"
  (
    flock 9
    [ -f "$base/.complete" ] && exit 0
    corvane_install_missing debootstrap
    echo "creating a minimal $corvane_release_name base system in $base (once)" >&2
    rm -rf "$base" "$base.tmp"
    debootstrap --variant=minbase "$corvane_release" "$base.tmp" "$corvane_debian_mirror" \
      >"$cache/debootstrap.log" 2>&1 ||
      { tail -20 "$cache/debootstrap.log" >&2; exit 1; }
    # debootstrap leaves out /etc/hosts, which the Debian installer writes on every real
    # machine; without it "localhost" resolves nowhere.
    printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' \
      >"$base.tmp/etc/hosts"
    # The mirror may serve a dated snapshot whose Release files are past their validity.
    printf 'Acquire::Check-Valid-Until "false";\n' >"$base.tmp/etc/apt/apt.conf.d/99corvane-check"
    # A throw-away system: dpkg need not sync every file it unpacks.
    echo force-unsafe-io >"$base.tmp/etc/dpkg/dpkg.cfg.d/99corvane-check"
    mv "$base.tmp" "$base"
    touch "$base/.complete"
  ) 9>"$cache/.lock" || exit 1
  echo "$base"
}

# corvane_new_machine <folder>: a fresh copy of the base system, able to reach the mirror.
corvane_new_machine() {
  local machine=$1 base
  base=$(corvane_debian_base) || exit 1
  rm -rf "$machine"
  mkdir -p "$(dirname "$machine")"
  cp -a "$base" "$machine"
  cp -L /etc/resolv.conf "$machine/etc/resolv.conf"
}

# corvane_in_machine <folder> <command...>: runs the command as root inside the machine. The
# mounts live in a mount namespace of their own, so they vanish with it whatever happens.
# Downloaded .debs are shared between machines of a release through its cache, so those
# machines take turns: apt in one would find the other's lock on them. The compiler cache is
# mounted at /var/cache/ccache (ccache keeps each compiler's objects apart); CORVANE_CCACHE
# goes in with it.
corvane_in_machine() {
  local machine=$1; shift
  mkdir -p "$corvane_ccache_dir" "$machine/var/cache/ccache"
  flock "$corvane_release_cache/.machine-lock" unshare -m --propagation private bash -c '
    set -e
    m=$1; archives=$2; ccache=$3; shift 3
    mount -t proc proc "$m/proc"
    mount -t tmpfs tmpfs "$m/dev"
    for d in null zero full random urandom tty; do
      touch "$m/dev/$d"; mount --bind "/dev/$d" "$m/dev/$d"
    done
    mkdir -p "$m/dev/shm" "$m/dev/pts"
    mount -t tmpfs tmpfs "$m/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$m/dev/pts"
    ln -s pts/ptmx "$m/dev/ptmx"
    mount --bind "$archives" "$m/var/cache/apt/archives"
    mount --bind "$ccache" "$m/var/cache/ccache"
    exec chroot "$m" env -i HOME=/root TERM=dumb LC_ALL=C.UTF-8 \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      CCACHE_DIR=/var/cache/ccache CORVANE_CCACHE="${CORVANE_CCACHE:-1}" "$@"
  ' bash "$machine" "$corvane_release_cache/apt-archives" "$corvane_ccache_dir" "$@"
}
