#!/usr/bin/env bash
# check_exports.sh PROGRAM LIBRARY OPERATIONS: of the symbols LIBRARY (the layer's archive)
# defines, PROGRAM's dynamic symbol table holds exactly the names listed in OPERATIONS, all of them;
# and PROGRAM needs no library of the GLUT interface. (A program also exports what its shared
# libraries bind to, such as toolkit data and standard-library instantiations: not the layer's.)
set -euo pipefail
program=$1
library=$2
list=$3
expected=$(grep -v '^#' "$list" | sort)
layer=$(nm -g --defined-only "$library" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TDBR]$/ {print $3}' | sort -u)
exported=$(nm -D --defined-only "$program" | awk '{print $3}' | sed 's/@.*//' | sort -u)
actual=$(comm -12 <(echo "$layer") <(echo "$exported"))
if [ "$actual" != "$expected" ]; then
  echo "the layer's exported symbols differ from $list:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
echo "exports: $(echo "$actual" | wc -l) operations of the layer"
if readelf -d "$program" | grep NEEDED | grep -i glut; then
  echo "links a GLUT library"
  exit 1
fi
