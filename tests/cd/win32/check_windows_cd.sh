#!/usr/bin/env bash
# The Windows CD folder: the picture, the read-me and documents, the programs; each program linked
# statically, so that it needs no library but Windows' own.
# Usage: check_windows_cd.sh CD_DIR OBJDUMP
set -euo pipefail
cd_dir=$1
objdump=$2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

for f in StarglassMars/mars.jpg StarglassMars/sgsysinfo.exe doc/sgMarsReadMe.txt doc/sgMarsUsersManual.pdf \
         doc/lmwToolkit.pdf doc/lmwTechnologyDescription.pdf; do
  [ -s "$cd_dir/$f" ] || fail "missing $f"
done
[ "$(head -c 3 "$cd_dir/StarglassMars/mars.jpg" | od -An -tx1 | tr -d ' ')" = "ffd8ff" ] || fail "mars.jpg is no JPEG"
[ "$(head -c 5 "$cd_dir/doc/lmwToolkit.pdf")" = "%PDF-" ] || fail "lmwToolkit.pdf is no PDF"

system_dlls=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll "
system_dlls+=" opengl32.dll shell32.dll user32.dll uuid.dll version.dll winmm.dll ws2_32.dll wsock32.dll "
system_dlls+=" shlwapi.dll winspool.drv imm32.dll rpcrt4.dll uxtheme.dll oleacc.dll winhttp.dll "
shopt -s nullglob
programs=("$cd_dir"/StarglassMars/*.exe)
[ ${#programs[@]} -gt 0 ] || fail "no programs"
for exe in "${programs[@]}"; do
  while read -r dll; do
    case "$system_dlls" in
      *" ${dll,,} "*) ;;
      *) fail "$(basename "$exe") needs $dll" ;;
    esac
  done < <("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p')
  # The manifest that tells Windows which versions the program knows.
  "$objdump" -h "$exe" | grep -q '\.rsrc' || fail "$(basename "$exe") carries no resources"
done
[ $status -eq 0 ] && echo "Windows CD folder complete, ${#programs[@]} programs"
exit $status
