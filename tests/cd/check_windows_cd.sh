#!/usr/bin/env bash
# The Windows sample CD as the cross build lays it out: the program folder with the launcher, the report
# tool, the demonstration programs, the picture and the icon; the read-me and the documents in doc/; the
# launcher carrying the icon and its manifest as resources.
#   check_windows_cd.sh CD_DIR PROGRAM.exe...    (the programs this build makes)
set -euo pipefail
cd_dir=$1
shift
program="$cd_dir/StarglassMars" doc="$cd_dir/doc"
fail() { echo "FAIL: $*" >&2; exit 1; }
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}

for file in "$@" mars.jpg starglass-mars.ico; do
  [ -n "$file" ] || continue  # a program this build does not make
  [ -s "$program/$file" ] || fail "no $file in the program folder"
done
for file in sgMarsReadMe.txt sgMarsUsersManual.pdf lmwToolkit.pdf lmwTechnologyDescription.pdf; do
  [ -s "$doc/$file" ] || fail "no $file in doc"
done
[ "$(identify -format '%m %w %h' "$program/mars.jpg")" = "JPEG 800 600" ] || fail "mars.jpg is not an 800x600 JPEG"
grep -q 'StarglassMars\\sglauncher.exe' "$cd_dir/autorun.inf" || fail "autorun.inf does not start the launcher"

# Six images: 48, 32 and 16 pixels, each at 8 and at 32 bits per pixel.
entries=$(python3 - "$program/starglass-mars.ico" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
reserved, kind, count = struct.unpack_from("<HHH", data)
for i in range(count):
    w, h, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
    header_bits = struct.unpack_from("<H", data, offset + 14)[0]
    print(w, h, bits, header_bits)
PY
)
[ "$entries" = "$(printf '48 48 8 8\n48 48 32 32\n32 32 8 8\n32 32 32 32\n16 16 8 8\n16 16 32 32')" ] ||
  fail "icon images: $entries"

# Every program is linked statically: it needs no library but Windows' own.
system_dlls=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll "
system_dlls+=" opengl32.dll shell32.dll user32.dll uuid.dll version.dll winmm.dll ws2_32.dll wsock32.dll "
system_dlls+=" shlwapi.dll winspool.drv imm32.dll rpcrt4.dll uxtheme.dll oleacc.dll winhttp.dll "
for file in "$@"; do
  [ -n "$file" ] || continue
  while read -r dll; do
    case "$system_dlls" in
      *" ${dll,,} "*) ;;
      *) fail "$file needs $dll" ;;
    esac
  done < <("$objdump" -p "$program/$file" | sed -n 's/^\s*DLL Name: //p')
done

case " $* " in
  *" sglauncher.exe "*) ;;
  *) echo "Windows sample CD OK (without the launcher)"; exit 0 ;;
esac
# The launcher is a window program with one icon group and a manifest asking for common controls 6.
dump=$("$objdump" -p "$program/sglauncher.exe")
grep -q 'Subsystem.*0*2.*(Windows GUI)' <<<"$dump" || fail "sglauncher.exe is not a window program"
groups=$(python3 - "$program/sglauncher.exe" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
sections, optional = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
table = pe + 24 + optional
for i in range(sections):
    name, _, rva, raw_size, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
    if name.rstrip(b"\0") == b".rsrc":
        break
def entries(offset):
    named, ids = struct.unpack_from("<HH", data, raw + offset + 12)
    for k in range(named + ids):
        ident, target = struct.unpack_from("<II", data, raw + offset + 16 + 8 * k)
        yield ident, target
def leaf(target):
    while target & 0x80000000:
        target = next(entries(target & 0x7FFFFFFF))[1]
    data_rva = struct.unpack_from("<I", data, raw + target)[0]
    return raw + data_rva - rva
for kind, target in entries(0):
    if kind == 14:  # icon groups: the number of images in each
        for _, group in entries(target & 0x7FFFFFFF):
            print(struct.unpack_from("<H", data, leaf(group) + 4)[0])
PY
)
[ "$groups" = 6 ] || fail "sglauncher.exe should carry one icon group of six images: $groups"
manifest=$(strings -n 8 "$program/sglauncher.exe" | tr -d '\n')
[[ "$manifest" == *'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'* ]] ||
  fail "no common controls 6 in the manifest"
[[ "$manifest" == *'{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'* ]] || fail "the manifest names no Windows 10"
echo "Windows sample CD OK"
