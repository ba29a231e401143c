#!/usr/bin/env bash
# check_exports.sh PROGRAM DYNAMIC_LIST: PROGRAM's dynamic symbols that it defines are exactly
# the names in DYNAMIC_LIST (sanitizer runtime, linker-made symbols and C++ standard library
# instantiations that shared libraries bind to aside), and it needs no
# library of the GLUT interface.
set -euo pipefail
program=$1
list=$2
expected=$(grep -oE '^[[:space:]]*[_A-Za-z0-9]+;' "$list" | tr -d ' ;' | sort)
actual=$(nm -D --defined-only "$program" | awk '{print $3}' \
  | grep -vE '^_Z(N|NK)?St' \
  | grep -vE '^(__asan|__ubsan|__sanitizer|__lsan|__interceptor|_IO_stdin_used$|_edata$|_end$|__bss_start$|_init$|_fini$|__data_start$|data_start$|__dso_handle$)' \
  | sort || true)
if [ "$actual" != "$expected" ]; then
  echo "exported symbols differ from $list:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
echo "exports: $(echo "$actual" | wc -l) operations"
if readelf -d "$program" | grep NEEDED | grep -i glut; then
  echo "links a GLUT library"
  exit 1
fi
