#!/usr/bin/env bash
# check_exports.sh PROGRAM.exe OPERATIONS: the program's export table holds exactly the names listed
# in OPERATIONS, and the program imports no library of the GLUT interface.
set -euo pipefail
program=$1
list=$2
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
expected=$(grep -v '^#' "$list" | sort)
dump=$("$objdump" -p "$program")
exported=$(echo "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^\t\[/ {print $NF}' | sort -u)
if [ "$exported" != "$expected" ]; then
  echo "the export table of $program differs from $list:"
  diff <(echo "$expected") <(echo "$exported") || true
  exit 1
fi
echo "exports: $(echo "$exported" | wc -l) operations of the layer"
if echo "$dump" | grep 'DLL Name:' | grep -i glut; then
  echo "imports a GLUT library"
  exit 1
fi
