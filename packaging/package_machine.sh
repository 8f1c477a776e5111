# The Debian package's check on fresh machines, shared by tests/fresh/run (after the README's
# commands, in the machine they were proven in) and packaging/check-package (on its own).
# Sourced after scripts/debian_machine.sh and a corvane_use_release, not run. Needs root.
# The caller defines step <text>, which prints a stage of the check.

# corvane_package_in_machine <machine> <work> [cmake args...]: builds the .deb in the machine
# from the clone in its /root/corvane-tcp-monitor, so that its dependencies are that release's
# library packages, and checks it there with that release's lintian: any error or warning
# fails, so a warning is either mended or overridden with its reason in
# packaging/lintian-overrides, which the package carries. Only the packaging tools are added
# to the build packages, and the Release build a ./test there made is reused (the arguments
# configure one where there is none). The package is copied into <work> and named in
# corvane_deb; lintian's report, the overridden tags and the informational ones included, is
# kept beside it in lintian.txt.
corvane_package_in_machine() {
  local machine=$1 work=$2 status=0; shift 2
  cat >"$machine/root/package.sh" <<'END'
set -euo pipefail
cd /root/corvane-tcp-monitor
source scripts/common.sh
corvane_install_missing "${corvane_packages[@]}" "${corvane_deb_packages[@]}"
corvane_build build/release -DCMAKE_BUILD_TYPE=Release "$@"
cd build/release
rm -f corvane-tcp-monitor_*.deb
cpack -G DEB
END
  cat >"$machine/root/lintian.sh" <<'END'
set -euo pipefail
cd /root/corvane-tcp-monitor/build/release
echo "lintian $(lintian --version | sed 's/^Lintian v//')"
lintian --fail-on error,warning --display-info --show-overrides corvane-tcp-monitor_*.deb
END
  mkdir -p "$work"
  if ! corvane_in_machine "$machine" bash /root/package.sh "$@" >"$work/build.log" 2>&1; then
    tail -40 "$work/build.log" >&2
    echo "building the package failed; the machine is left in $machine" >&2
    exit 1
  fi
  rm -f "$work"/corvane-tcp-monitor_*.deb
  cp "$machine"/root/corvane-tcp-monitor/build/release/corvane-tcp-monitor_*.deb "$work/"
  corvane_deb=$(ls "$work"/corvane-tcp-monitor_*.deb)
  echo "    $(basename "$corvane_deb")"
  dpkg-deb -f "$corvane_deb" Depends | sed 's/^/    Depends: /'
  corvane_in_machine "$machine" bash /root/lintian.sh >"$work/lintian.txt" 2>&1 || status=$?
  sed 's/^/    /' "$work/lintian.txt"
  if [ "$status" -ne 0 ]; then
    echo "lintian found errors or warnings that are not overridden; the machine is left in" \
         "$machine" >&2
    exit 1
  fi
}

# corvane_check_package <deb> <work> <machine> [<apt lists>]: installs the package with
# apt into <machine>, a fresh copy of the base system that has none of the build packages,
# starts the program there under a virtual X server with a window manager, and checks that
# its window appears, at least its minimum size, drawn in the theme and with its icon, and
# that its menu entry and software-centre metadata validate; then removes the package and
# checks that nothing of it is left. The screenshots go to <work>: shot.png (the screen) and
# window.png (the window alone). Given the package lists of the machine the package was built
# in (its /var/lib/apt/lists, fetched minutes ago), they are moved in instead of fetched
# again. The machine is removed when the check passes.
corvane_check_package() {
  local deb=$1 work=$2 machine=$3 lists=${4:-} version title x y w h themed
  corvane_install_missing "${corvane_package_check_packages[@]}"
  # The window's title carries the program's version, without the package's Debian revision.
  version=$(dpkg-deb -f "$deb" Version)
  title="Corvane TCP Monitor v${version%%-*}"

  step "preparing a fresh $corvane_release_name machine to install it in"
  corvane_new_machine "$machine"
  if [ -n "$lists" ]; then
    rm -rf "$machine/var/lib/apt/lists"
    mv "$lists" "$machine/var/lib/apt/lists"
  fi
  cp "$deb" "$machine/tmp/"
  cat >"$machine/tmp/inside.sh" <<'EOF'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
apt_install() { apt-get install -y -q --no-install-recommends "$@" >/tmp/apt.log 2>&1 ||
                { tail -30 /tmp/apt.log >&2; exit 1; }; }
# The package lists may have come from the machine the package was built in.
ls /var/lib/apt/lists/*_Packages* >/dev/null 2>&1 || apt-get update -q >/dev/null
# Only the package's own dependencies: no recommends, no X server yet, so a missing
# dependency shows up as an unresolved library below.
apt_install /tmp/corvane-tcp-monitor_*.deb
for lib in /usr/bin/corvane-tcp-monitor /usr/lib/*/qt6/plugins/platforms/libqxcb.so; do
  if ldd "$lib" | grep 'not found'; then echo "unresolved libraries in $lib" >&2; exit 1; fi
done
for dev in qt6-base-dev qt6-charts-dev g++; do
  if dpkg -s "$dev" >/dev/null 2>&1; then echo "$dev is installed" >&2; exit 1; fi
done
# The window's face, whichever package brings it on this release.
if ! ls /usr/share/fonts/truetype/liberation*/LiberationSans-Regular.ttf >/dev/null 2>&1; then
  echo "Liberation Sans is not installed" >&2; exit 1
fi
dpkg -L corvane-tcp-monitor | sort >/tmp/files.txt
echo "    installed: $(grep -c '^/usr/.*\.' /tmp/files.txt) files"
# The documents Debian asks every package for: the manual page of the program in /usr/bin,
# the copyright, and the changes (the package's own and the program's), each compressed whole.
doc=/usr/share/doc/corvane-tcp-monitor
for f in /usr/share/man/man1/corvane-tcp-monitor.1.gz $doc/changelog.Debian.gz $doc/changelog.gz; do
  gzip -t "$f" 2>/dev/null || { echo "$f is missing or not whole" >&2; exit 1; }
done
zcat /usr/share/man/man1/corvane-tcp-monitor.1.gz | grep -q '^corvane-tcp-monitor \\- ' ||
  { echo "the manual page has no NAME line for corvane-tcp-monitor" >&2; exit 1; }
head -1 $doc/copyright | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  { echo "$doc/copyright is not in the machine-readable format" >&2; exit 1; }
version=$(dpkg-query -W -f='${Version}' corvane-tcp-monitor)
zcat $doc/changelog.Debian.gz | head -1 | grep -qF "corvane-tcp-monitor ($version)" ||
  { echo "changelog.Debian.gz does not begin with the installed version, $version" >&2; exit 1; }
echo "    documents: the manual page, the copyright, changelog.Debian.gz and changelog.gz"
EOF
  cat >"$machine/tmp/show.sh" <<'EOF'
set -euo pipefail
title=$1
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
apt-get install -y -q --no-install-recommends xvfb xauth x11-utils openbox >/tmp/apt.log 2>&1 ||
  { tail -30 /tmp/apt.log >&2; exit 1; }
# No network inside: the program has nothing to reach, and the X server needs only its socket.
mkdir -p /tmp/fb
cd /tmp   # no icon here: the program has to find the installed one
export title
unshare -n xvfb-run -a -s "-screen 0 1400x900x24 -fbdir /tmp/fb" bash -c '
  openbox >/dev/null 2>&1 &
  sleep 1
  corvane-tcp-monitor >/tmp/program.log 2>&1 &
  for _ in $(seq 40); do
    xwininfo -name "$title" >/tmp/window.txt 2>/dev/null && break
    sleep 0.5
  done
  sleep 3   # let it paint
  id=$(sed -n "s/.*Window id: \(0x[0-9a-f]*\).*/\1/p" /tmp/window.txt)
  if [ -n "$id" ]; then
    xwininfo -id "$id" >/tmp/window.txt 2>&1 || true   # where it is now that it is drawn
    xprop -id "$id" _NET_WM_ICON >/tmp/icon.txt 2>&1 || true
  fi
  cp /tmp/fb/Xvfb_screen0 /tmp/screen.xwd
  kill %2 %1 2>/dev/null || true
'
if [ ! -s /tmp/window.txt ]; then
  echo "no window titled \"$title\" appeared" >&2
  cat /tmp/program.log >&2
  exit 1
fi
if ! grep -q 'Icon (' /tmp/icon.txt; then
  echo "the window carries no icon:" >&2
  cat /tmp/icon.txt >&2
  exit 1
fi
if ! grep -q 'Map State: IsViewable' /tmp/window.txt; then
  echo "the window is not shown:" >&2
  cat /tmp/window.txt >&2
  exit 1
fi
echo "    window: $(grep -E 'Width|Height' /tmp/window.txt | tr -s ' ' | tr '\n' ' ')"
echo "    icon sizes: $(grep -o 'Icon ([0-9]* x [0-9]*)' /tmp/icon.txt | sed 's/Icon //' | tr '\n' ' ')"
EOF
  cat >"$machine/tmp/metadata.sh" <<'EOF'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
apt-get install -y -q --no-install-recommends "$@" >/tmp/apt.log 2>&1 ||
  { tail -30 /tmp/apt.log >&2; exit 1; }
desktop=/usr/share/applications/corvane-tcp-monitor.desktop
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] ||
  { echo "desktop-file-validate: $out" >&2; exit 1; }
metainfo=$(grep '^/usr/share/metainfo/.*\.metainfo\.xml$' /tmp/files.txt) ||
  { echo "the package installs no AppStream metadata" >&2; exit 1; }
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) ||
  { echo "appstreamcli validate: $out" >&2; exit 1; }
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ "/usr/share/applications/$launchable" = "$desktop" ] ||
  { echo "$metainfo launches \"$launchable\", not the package's desktop entry" >&2; exit 1; }
echo "    appstreamcli $(appstreamcli --version | sed 's/.*version: //') validate --no-net $metainfo:"
echo "$out" | sed '/^$/d; s/^/      /'
EOF
  cat >"$machine/tmp/remove.sh" <<'EOF'
set -euo pipefail
apt-get purge -y -q corvane-tcp-monitor >/dev/null 2>&1
left=0
while read -r f; do
  if [ -f "$f" ]; then echo "left behind: $f" >&2; left=1; fi
done </tmp/files.txt
exit $left
EOF

  step "installing the package with apt (dependencies from the mirror)"
  corvane_in_machine "$machine" bash /tmp/inside.sh
  step "starting the program under Xvfb"
  corvane_in_machine "$machine" bash /tmp/show.sh "$title"
  convert "xwd:$machine/tmp/screen.xwd" "$work/shot.png"
  # The window's own place and size, from the X server: it must be at least the window's
  # minimum size, and the dark theme's background and card colours must fill most of it (a
  # window drawn unstyled, or not drawn at all, is light or black).
  geometry() { sed -n "s/.*$1: *\(-\?[0-9]*\).*/\1/p" "$machine/tmp/window.txt" | head -1; }
  x=$(geometry 'Absolute upper-left X'); y=$(geometry 'Absolute upper-left Y')
  w=$(geometry Width); h=$(geometry Height)
  if [ "$w" -lt 1180 ] || [ "$h" -lt 740 ]; then
    echo "the window is ${w}x${h}, smaller than its minimum of 1180x740" >&2; exit 1
  fi
  convert "$work/shot.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/window.png"
  themed=$(convert "$work/window.png" -fill white \
           -opaque '#070b14' -opaque '#0b1220' -opaque '#0a1020' -fill black +opaque white \
           -format '%[fx:mean]' info:)
  echo "    theme colours cover $(awk -v f="$themed" 'BEGIN{printf "%d", f*100}')% of the window"
  awk -v f="$themed" 'BEGIN{exit !(f > 0.5)}' ||
    { echo "the window is not drawn in its theme: $work/window.png" >&2; exit 1; }
  step "validating the menu entry and the AppStream metadata"
  corvane_in_machine "$machine" bash /tmp/metadata.sh "${corvane_installed_check_packages[@]}"
  step "removing the package"
  corvane_in_machine "$machine" bash /tmp/remove.sh
  step "cleaning up"
  rm -rf "$machine"
  step "package check passed; screenshots: $work/shot.png, $work/window.png"
}
