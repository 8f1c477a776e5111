# Shared by ./run and ./test: install what the build needs, then configure and build.
# Sourced, not run.

corvane_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Everything the build, the tests, the benchmarks and ./run need on a fresh Debian 12 or 13,
# and nothing else. iproute2: the suite's private network namespace; desktop-file-utils and
# appstream: the install test validates the menu entry and the software centres' metadata;
# dbus-daemon: the notification test's private session bus (dbus-run-session); python3: the
# results export's test reads the file back with Python's csv module. Qt's D-Bus
# module, which the program sends its notifications through, comes with qt6-base-dev.
# Liberation Sans: the window's face where Segoe UI is missing. ccache: a build that finds
# its objects already compiled (another build folder, another clone) takes them from there.
corvane_packages=(cmake ninja-build g++ ccache iproute2
                  qt6-base-dev qt6-charts-dev
                  libgtest-dev
                  desktop-file-utils appstream dbus-daemon python3)
# Where the releases differ. On Debian 12, Qt Charts' CMake package needs Qt OpenGL's, which
# qt6-charts-dev does not pull in, and Liberation 2 is fonts-liberation2 (fonts-liberation
# is still version 1 there). Debian 13 moved Qt OpenGL's development files into qt6-base-dev
# and Liberation 2 into fonts-liberation; the old names are only stand-ins there (a name
# qt6-base-dev provides, which dpkg never reports as installed, and an empty transitional
# package), so they are not asked for there.
# Debian's testing and unstable carry no version number and go with Debian 13.
corvane_debian_version=$(. /etc/os-release 2>/dev/null && [ "${ID:-}" = debian ] &&
                         echo "${VERSION_ID:-99}" || true)
if [ "${corvane_debian_version:-0}" -ge 13 ]; then
  corvane_packages+=(fonts-liberation)
else
  corvane_packages+=(libqt6opengl6-dev fonts-liberation2)
fi

# What ./test adds: prometheus and prometheus-blackbox-exporter, the engine the exported
# Prometheus files are proven against, run by the test as plain processes on loopback. Only
# the suite installs them, not ./run: where systemd runs, Debian also starts them as services
# on 9090 and 9115 (the test uses neither). In a container or a chroot without systemd
# nothing is started.
corvane_test_packages=(prometheus prometheus-blackbox-exporter)

# What the package's check adds (packaging/package_machine.sh). Inside the release the package
# is for: dpkg-dev, whose dpkg-shlibdeps names the library packages it depends on, file,
# with which CPack finds the programs to ask it about, and that release's lintian, which
# checks the package against its Debian policy. Where the package is installed, once
# the program has been seen to start with the package's own dependencies: the validators of
# the menu entry and the software centres' metadata. On the machine that runs the check:
# imagemagick, to cut the window out of the screenshot.
corvane_deb_packages=(dpkg-dev file lintian)
corvane_installed_check_packages=(desktop-file-utils appstream)
corvane_package_check_packages=(imagemagick)

# What tests/fuzz/run adds: clang with libFuzzer and the sanitizers' run-time libraries.
corvane_fuzz_packages=(cmake ninja-build ccache clang-14 libclang-rt-14-dev)

# What tests/windows/run adds: the mingw-w64 cross compiler, Wine to run what it builds,
# GoogleTest's sources to build for Windows, and ip for the checks' network namespace. For
# compiling the whole program for Windows (tests/windows/compile-program): dpkg-dev, to fetch
# and unpack Debian's qt6-base source (apt-get source, dpkg-source), perl for that Qt's
# configure, the host's Qt (its moc and rcc, and the CMake packages a cross-configured Qt
# looks its tools up in) and Qt Charts' headers.
corvane_windows_packages=(cmake ninja-build ccache g++-mingw-w64-x86-64 wine64 googletest iproute2
                          dpkg-dev perl qt6-base-dev qt6-charts-dev)

# Installs the Debian packages in "$@" that are missing: as root, or through sudo.
corvane_install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      as_root=(sudo)
    elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
      as_root=(sudo)
    else
      echo "Missing packages: ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}) or give this user sudo, then try again." >&2
      exit 1
    fi
  fi
  echo "Installing: ${missing[*]}" >&2
  # Other builds may be installing at the same time: wait for dpkg's lock rather than fail.
  # A fresh machine has no package lists yet; fetch them once.
  if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -o DPkg::Lock::Timeout=900 -y -q --no-install-recommends "${missing[@]}" >/dev/null 2>&1; then
    "${as_root[@]}" apt-get update -o DPkg::Lock::Timeout=900 -q >/dev/null
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -o DPkg::Lock::Timeout=900 -y -q --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# Prints the compiler launcher builds use: ccache, unless it is missing or CORVANE_CCACHE=0.
corvane_launcher() {
  if [ "${CORVANE_CCACHE:-1}" != 0 ] && command -v ccache >/dev/null 2>&1; then
    echo ccache
  fi
}

# corvane_build <build dir> <cmake args...>: configure once, then build incrementally.
# Under CI, any compiler warning fails the build. Compilations go through ccache when it is
# installed, unless CORVANE_CCACHE=0: its hash covers the compiler, every flag (the
# sanitizers' among them) and every header, so a hit is the object the compiler would make.
# Paths under the clone are hashed relative to it, so clones in other folders share hits.
# A build folder configured the other way is configured afresh (and rebuilt).
corvane_build() {
  local dir=$1 launcher configured=""; shift
  [ "${CI:-}" = true ] && set -- "$@" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  launcher=$(corvane_launcher)
  if [ -f "$dir/build.ninja" ]; then
    configured=$(sed -n 's/^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=//p' "$dir/CMakeCache.txt")
    [ "$configured" = "$launcher" ] || set -- --fresh "$@"
  fi
  if [ ! -f "$dir/build.ninja" ] || [ "$configured" != "$launcher" ]; then
    # CMake takes these as the launchers of whichever languages a project enables.
    CMAKE_C_COMPILER_LAUNCHER=$launcher CMAKE_CXX_COMPILER_LAUNCHER=$launcher \
      cmake -S "$corvane_root" -B "$dir" -G Ninja "$@" >/dev/null || exit 1
  fi
  CCACHE_BASEDIR=$corvane_root cmake --build "$dir" || exit 1
}
