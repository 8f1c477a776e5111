#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop expects to find there.
#   check_install.sh <cmake> <build dir> <source dir> <bindir> <datadir> <data reldir>
#                    <program name> <icon sizes, separated by ";"> <AppStream id> <version>
set -euo pipefail
cmake=$1 build=$2 src=$3 bindir=$4 datadir=$5 data_reldir=$6 program=$7
IFS=';' read -ra icon_sizes <<<"$8"
appstream_id=$9 version=${10}

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

# Exactly these files: a test program or a library slipping into the install shows up here.
expected=("$bindir/$program"
          "$datadir/$program/corvane.ico"
          "$datadir/applications/$program.desktop"
          "$datadir/metainfo/$appstream_id.metainfo.xml"
          "$datadir/icons/hicolor/scalable/apps/$program.svg"
          "$datadir/man/man1/$program.1.gz"
          "$datadir/doc/$program/copyright"
          "$datadir/doc/$program/changelog.gz")
for size in "${icon_sizes[@]}"; do
  expected+=("$datadir/icons/hicolor/${size}x${size}/apps/$program.png")
done
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
  fail "installed files differ from the expected set:"
  diff <(echo "$wanted") <(echo "$actual") >&2 || true
fi

exe="$prefix/$bindir/$program"
[ -x "$exe" ] || fail "$exe is not executable"

# The program looks for its icon relative to its own folder; the install must put it there.
ico="$prefix/$bindir/$data_reldir/corvane.ico"
cmp -s "$ico" "$src/resources/corvane.ico" || fail "icon not found where the program looks: $ico"

# Each theme PNG must really have the size its folder claims (width and height from IHDR).
for size in "${icon_sizes[@]}"; do
  png="$prefix/$datadir/icons/hicolor/${size}x${size}/apps/$program.png"
  [ -f "$png" ] || continue
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "$png is $dims, expected ${size}x${size}"
done

desktop="$prefix/$datadir/applications/$program.desktop"
if [ -f "$desktop" ]; then
  if ! command -v desktop-file-validate >/dev/null; then
    fail "desktop-file-validate is missing (Debian package desktop-file-utils; ./test installs it)"
  elif ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
    fail "desktop-file-validate: $out"
  fi
  key() { sed -n "s/^$1=//p" "$desktop"; }
  [ -x "$prefix/$bindir/$(key Exec | cut -d' ' -f1)" ] || fail "Exec names no installed program"
  [ -f "$prefix/$datadir/icons/hicolor/48x48/apps/$(key Icon).png" ] ||
    fail "Icon=$(key Icon) has no icon in the hicolor theme"
  for category in Network Monitor; do
    [[ ";$(key Categories)" == *";$category;"* ]] || fail "Categories lacks $category"
  done
fi

# The software centres' metadata: valid, and telling of the desktop entry and the version built.
metainfo="$prefix/$datadir/metainfo/$appstream_id.metainfo.xml"
if [ -f "$metainfo" ] && [ -f "$desktop" ]; then
  if ! command -v appstreamcli >/dev/null; then
    fail "appstreamcli is missing (Debian package appstream; ./test installs it)"
  elif ! out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
    fail "appstreamcli validate: $out"
  fi
  element() { sed -n "s|.*<$1[^>]*>\(.*\)</$1>.*|\1|p" "$metainfo"; }
  listed() { key "$1" | tr ';' '\n' | sed '/^$/d'; }
  [ "$(element id)" = "$appstream_id" ] || fail "metainfo id is \"$(element id)\", not $appstream_id"
  [ "$(element launchable)" = "$program.desktop" ] ||
    fail "metainfo launchable \"$(element launchable)\" is not the desktop entry $program.desktop"
  [ "$(element category | sort)" = "$(listed Categories | sort)" ] ||
    fail "metainfo categories differ from the desktop entry's"
  [ "$(element keyword | sort)" = "$(listed Keywords | sort)" ] ||
    fail "metainfo keywords differ from the desktop entry's"
  newest=$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$metainfo" | head -1)
  [ "$newest" = "$version" ] || fail "metainfo's newest release is \"$newest\", the build is $version"
fi

# The installed program starts from its prefix and keeps running until it is stopped.
if [ -x "$exe" ]; then
  status=0
  QT_QPA_PLATFORM=offscreen timeout 4 "$exe" >/dev/null 2>&1 || status=$?
  [ "$status" -eq 124 ] || fail "installed program ended on its own with status $status"
fi

[ "$failures" -eq 0 ] && echo "install layout OK"
exit $((failures > 0))
