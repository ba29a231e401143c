#!/usr/bin/env bash
# Makes the ISO 9660 image of a CD (Joliet and Rock Ridge names) with xorriso.
#   make-disc.sh OUTPUT.iso DOC_DIR LINUX_PROGRAM_DIR WINDOWS_PROGRAM_DIR
# A program folder that is missing, empty or given as "" is left off the disc; the autorun file of a
# platform goes on only with that platform's launcher. On the disc every folder sits one level below the
# root, so ../doc holds from each program folder, and neither launcher sees the other's programs.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 OUTPUT.iso DOC_DIR LINUX_PROGRAM_DIR WINDOWS_PROGRAM_DIR" >&2; exit 2; }
output=$1 doc=$2 linux=$3 windows=$4
here=$(cd "$(dirname "$0")" && pwd)
label=STARGLASS_MARS

present() { [ -n "$1" ] && [ -d "$1" ] && [ -n "$(ls -A "$1")" ]; }
present "$doc" || { echo "$0: no documents folder: $doc" >&2; exit 1; }
# Graft points are NAME=PATH; a path holding "=" or "\" must be escaped for xorriso.
graft() { printf '%s=%s' "$1" "$(printf '%s' "$2" | sed 's/[\\=]/\\&/g')"; }
grafts=("$(graft doc/ "$doc")")
if present "$linux"; then
  grafts+=("$(graft StarglassMars-Linux/ "$linux")")
  [ -x "$linux/sglauncher" ] && grafts+=("$(graft autorun.sh "$here/autorun.sh")")
fi
if present "$windows"; then
  grafts+=("$(graft StarglassMars/ "$windows")")
  [ -f "$windows/sglauncher.exe" ] && grafts+=("$(graft autorun.inf "$here/autorun.inf")")
fi

# Written beside the target and renamed, so an interrupted run never leaves a partial image behind.
partial="$output.partial"
trap 'rm -f "$partial"' EXIT
rm -f "$partial"
log=$(mktemp)
trap 'rm -f "$partial" "$log"' EXIT
# Every date on the disc is one fixed time, so the same files give the same bytes: SOURCE_DATE_EPOCH when
# set, otherwise the time of the sources' newest commit.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct 2>/dev/null || echo 946684800)}
stamp=$(date -u -d "@$epoch" +%Y%m%d%H%M%S00)
if ! SOURCE_DATE_EPOCH=$epoch xorriso -as mkisofs -quiet -o "$partial" -V "$label" -J -joliet-long -r -follow-links \
     --set_all_file_dates "$stamp" --modification-date="$stamp" -graft-points "${grafts[@]}" 2>"$log"; then
  cat "$log" >&2
  exit 1
fi
mv -f "$partial" "$output"
