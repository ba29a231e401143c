#!/usr/bin/env bash
# The sample CD as the build lays it out: the picture, the icons, the documents and the desktop entry.
#   check_sample_cd.sh CD_DIR PICTURE_TOOL PDF_TOOL SOURCE_DIR
set -euo pipefail
cd_dir=$1 picture_tool=$2 pdf_tool=$3 source_dir=$4
program="$cd_dir/StarglassMars" doc="$cd_dir/doc"
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ "$(identify -format '%m %w %h' "$program/mars.jpg")" = "JPEG 800 600" ] || fail "mars.jpg is not an 800x600 JPEG"
# Black space at the corners, a lit rust-coloured planet in the middle, a bright cap near the top.
pixel() { convert "$program/mars.jpg" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:; }
read -r r g b <<<"$(pixel 5 5)";     [ $((r + g + b)) -lt 30 ] || fail "corner is not black: $r $g $b"
read -r r g b <<<"$(pixel 330 280)"; [ "$r" -gt 120 ] && [ "$r" -gt $((g + 30)) ] && [ "$g" -gt "$b" ] || fail "planet is not rust: $r $g $b"
read -r r g b <<<"$(pixel 400 85)";  [ "$b" -gt 110 ] && [ $((r - b)) -lt 40 ] || fail "no pale polar cap: $r $g $b"
# The same bytes every build.
"$picture_tool" jpeg "$work/again.jpg" 800 600
cmp -s "$work/again.jpg" "$program/mars.jpg" || fail "mars.jpg differs between two runs"

for size in 48 32 16; do
  icon="$program/icons/hicolor/${size}x${size}/apps/starglass-mars.png"
  [ "$(identify -format '%m %w %h' "$icon")" = "PNG $size $size" ] || fail "icon $size: $(identify "$icon")"
  # RGBA, transparent around the planet, opaque at its centre.
  [ "$(od -An -tu1 -j25 -N1 "$icon" | tr -d ' ')" = 6 ] || fail "icon $size is not RGBA"
  c=$((size / 2))
  [ "$(convert "$icon" -format "%[fx:int(255*p{0,0}.a)] %[fx:int(255*p{$c,$c}.a)]" info:)" = "0 255" ] ||
    fail "icon $size: alpha"
done
grep -qx 'Icon=starglass-mars' "$program/starglass-mars.desktop" || fail "desktop entry names no icon"
grep -q '^Exec=.*\./sglauncher' "$program/starglass-mars.desktop" || fail "desktop entry does not start the launcher"

grep -q 'STARGLASS MARS' "$doc/sgMarsReadMe.txt" || fail "read-me has no title"
for document in sgMarsUsersManual lmwToolkit lmwTechnologyDescription; do
  pdf="$doc/$document.pdf"
  title=$(head -n 1 "$source_dir/cd/text/$document.txt")
  pdfinfo "$pdf" | grep "^Title: *$title\$" >/dev/null || fail "$document.pdf: title"
  pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
  [ "$pages" -ge 1 ] || fail "$document.pdf: no pages"
  # Every paragraph of the source survives (wrapping aside).
  pdftotext -layout "$pdf" - | tr -s ' \n' ' ' >"$work/text"
  while IFS= read -r line; do
    line=${line#\# }; line=${line#- }
    [ -z "$line" ] && continue
    grep -qF -- "$(echo "$line" | tr -s ' ' ' ' | cut -c1-40)" "$work/text" || fail "$document.pdf lacks: $line"
  done <"$source_dir/cd/text/$document.txt"
  "$pdf_tool" "$source_dir/cd/text/$document.txt" "$work/$document.pdf"
  cmp -s "$work/$document.pdf" "$pdf" || fail "$document.pdf differs between two runs"
done
echo "sample CD OK"
