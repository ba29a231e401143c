#!/usr/bin/env bash
# The disc image read back with an independent reader (isoinfo): label, Joliet and Rock Ridge names, the
# autorun files, the documents and each program folder; then images of hand-made CD folders.
#   check_disc.sh IMAGE MAKE_DISC_SCRIPT SOURCE_DIR
set -euo pipefail
image=$1 make_disc=$2 source_dir=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Names under the root as one reader sees them (R: Rock Ridge, J: Joliet), sorted.
names() { isoinfo "-$1" -f -i "$2" | LC_ALL=C sort; }
mode() { isoinfo -R -l -i "$1" | awk -v d="$2" -v f="$3" '/^Directory listing of /{dir=$4} dir==d && $NF==f {print $1}'; }

isoinfo -d -i "$image" | grep -x 'Volume id: STARGLASS_MARS' >/dev/null || fail "volume label"
expected="/StarglassMars-Linux
/StarglassMars-Linux/demo_fullscreen
/StarglassMars-Linux/demo_mars
/StarglassMars-Linux/demo_moons
/StarglassMars-Linux/icons
/StarglassMars-Linux/icons/hicolor
/StarglassMars-Linux/icons/hicolor/16x16
/StarglassMars-Linux/icons/hicolor/16x16/apps
/StarglassMars-Linux/icons/hicolor/16x16/apps/starglass-mars.png
/StarglassMars-Linux/icons/hicolor/32x32
/StarglassMars-Linux/icons/hicolor/32x32/apps
/StarglassMars-Linux/icons/hicolor/32x32/apps/starglass-mars.png
/StarglassMars-Linux/icons/hicolor/48x48
/StarglassMars-Linux/icons/hicolor/48x48/apps
/StarglassMars-Linux/icons/hicolor/48x48/apps/starglass-mars.png
/StarglassMars-Linux/mars.jpg
/StarglassMars-Linux/sglauncher
/StarglassMars-Linux/sgsysinfo
/StarglassMars-Linux/starglass-mars.desktop
/autorun.sh
/doc
/doc/lmwTechnologyDescription.pdf
/doc/lmwToolkit.pdf
/doc/sgMarsReadMe.txt
/doc/sgMarsUsersManual.pdf"
# With a Windows build's launcher, its folder and autorun.inf; no Linux program among them.
if isoinfo -R -f -i "$image" | grep -x '/StarglassMars' >/dev/null; then
  expected=$(printf '%s\n' "$expected" /StarglassMars /autorun.inf \
               /StarglassMars/{demo_fullscreen,demo_mars,demo_moons,sglauncher,sgsysinfo}.exe \
               /StarglassMars/mars.jpg /StarglassMars/starglass-mars.ico | LC_ALL=C sort)
  isoinfo -J -i "$image" -x /autorun.inf | tr -d '\r' | grep -x 'open=StarglassMars\\sglauncher.exe' >/dev/null \
    || fail "autorun.inf of the built image: open="
fi
[ "$(names R "$image")" = "$expected" ] || fail "Rock Ridge listing: $(names R "$image")"
[ "$(names J "$image")" = "$expected" ] || fail "Joliet listing: $(names J "$image")"
for program in sglauncher sgsysinfo demo_mars demo_moons demo_fullscreen; do
  [[ $(mode "$image" /StarglassMars-Linux/ "$program") == -r-xr-xr-x ]] || fail "$program is not executable on the disc"
done
[[ $(mode "$image" / autorun.sh) == -r-xr-xr-x ]] || fail "autorun.sh is not executable on the disc"
isoinfo -R -i "$image" -x /autorun.sh >"$work/autorun.sh"
cmp -s "$work/autorun.sh" "$source_dir/cd/autorun.sh" || fail "autorun.sh differs from its source"
isoinfo -R -i "$image" -x /doc/sgMarsReadMe.txt | grep 'STARGLASS MARS' >/dev/null || fail "read-me on the disc"

# Both platforms: each program folder one level below the root, an autorun file for each.
cd_dir="$work/both"
mkdir -p "$cd_dir/doc" "$cd_dir/linux" "$cd_dir/windows"
echo "read me" >"$cd_dir/doc/sgMarsReadMe.txt"
printf '#!/bin/sh\n' >"$cd_dir/linux/sglauncher"; chmod +x "$cd_dir/linux/sglauncher"
printf 'MZ' >"$cd_dir/windows/sglauncher.exe"
printf 'MZ' >"$cd_dir/windows/demo_mars.exe"
"$make_disc" "$work/both.iso" "$cd_dir/doc" "$cd_dir/linux" "$cd_dir/windows"
[ "$(names J "$work/both.iso")" = "/StarglassMars
/StarglassMars-Linux
/StarglassMars-Linux/sglauncher
/StarglassMars/demo_mars.exe
/StarglassMars/sglauncher.exe
/autorun.inf
/autorun.sh
/doc
/doc/sgMarsReadMe.txt" ] || fail "two-platform listing: $(names J "$work/both.iso")"
isoinfo -J -i "$work/both.iso" -x /autorun.inf | tr -d '\r' >"$work/autorun.inf"
grep -qx 'open=StarglassMars\\sglauncher.exe' "$work/autorun.inf" || fail "autorun.inf: open="
grep -qx 'icon=StarglassMars\\sglauncher.exe,0' "$work/autorun.inf" || fail "autorun.inf: icon="
grep -qx 'label=Starglass Mars' "$work/autorun.inf" || fail "autorun.inf: label="

# The same folders give the same bytes, whenever the files were made.
"$make_disc" "$work/again.iso" "$cd_dir/doc" "$cd_dir/linux" "$cd_dir/windows"
touch "$cd_dir/doc/sgMarsReadMe.txt" "$cd_dir/linux/sglauncher"
"$make_disc" "$work/again2.iso" "$cd_dir/doc" "$cd_dir/linux" "$cd_dir/windows"
cmp -s "$work/both.iso" "$work/again.iso" && cmp -s "$work/both.iso" "$work/again2.iso" || fail "two builds differ"

# An author's folder with names a shell or xorriso would misread keeps every name, byte for byte.
odd="$work/my cd=\"one\" & 'two'"
mkdir -p "$odd/doc" "$odd/StarglassMars-Linux"
echo "read me" >"$odd/doc/sgMarsReadMe.txt"
for name in "demo_it's \"quoted\" & more" 'demo_a=b\c' $'demo_caf\xe9'; do
  printf '#!/bin/sh\n' >"$odd/StarglassMars-Linux/$name"
done
"$make_disc" "$work/odd.iso" "$odd/doc" "$odd/StarglassMars-Linux" ""
isoinfo -R -f -i "$work/odd.iso" >"$work/odd.list"
for name in "demo_it's \"quoted\" & more" 'demo_a=b\c' $'demo_caf\xe9'; do
  grep -qxF "/StarglassMars-Linux/$name" "$work/odd.list" || fail "name lost on the disc: $name"
done
grep -q '^/autorun' "$work/odd.list" && fail "autorun file without a launcher"

# No documents: a clear failure and no image, not a half-written one.
if "$make_disc" "$work/none.iso" "$work/missing" "$odd/StarglassMars-Linux" "" 2>"$work/err"; then
  fail "an image without documents"
fi
grep -q 'no documents folder' "$work/err" || fail "message for a missing documents folder: $(cat "$work/err")"
[ ! -e "$work/none.iso" ] && [ ! -e "$work/none.iso.partial" ] || fail "a partial image was left behind"
echo "disc image OK"
