#!/usr/bin/env bash
# Cross-builds the Windows programs, their CD folder and their tests (Release) into build/windows.
# Arguments go to the build (for example --target windows_programs). The CD's tools run under Wine while
# building, in the checkout's own Wine prefix; its drive D: is the CD folder, a CD-ROM with a label and serial.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/windows-env.sh

mkdir -p "$build/cd"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  DISPLAY= wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# Wine's mount manager reads its drives when the server starts, so this comes before any server that
# builds or tests use.
printf 'STARGLASS\n' >"$build/cd/.windows-label"
printf '5ea6ad15\n' >"$build/cd/.windows-serial"
if [ "$(readlink "$WINEPREFIX/dosdevices/d:" 2>/dev/null)" != "$top/$build/cd" ]; then
  ln -sfn "$top/$build/cd" "$WINEPREFIX/dosdevices/d:"
  wine reg add 'HKLM\Software\Wine\Drives' /v d: /d cdrom /f >/dev/null 2>&1
  wineserver -w
fi

# The session's services start now, with no terminal or pipe of a build step: started by one of the CD's
# tool runs, they would hold its output open and ninja would wait for them to end. They end with the build,
# so that the test run starts its own on its display.
wineserver -p 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true' EXIT
DISPLAY= wine wineboot >/dev/null 2>&1 </dev/null || true

# The configuration script itself: bin/wx-config is a link that may name the folder wx was built in.
wx_config=$(ls "$prefix"/lib/wx/config/* | head -n 1)
# A new library prefix (new versions or script) makes every library path found before stale.
fresh=()
if [ -f "$build/CMakeCache.txt" ] && [ "$(cat "$build/libraries-prefix" 2>/dev/null)" != "$prefix" ]; then
  fresh=(--fresh)
fi
cmake "${fresh[@]}" -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DSG_TESTS=ON -DSG_WINDOWS_PREFIX="$prefix" \
  -DwxWidgets_CONFIG_EXECUTABLE="$wx_config" >/dev/null
printf '%s\n' "$prefix" >"$build/libraries-prefix"
cmake --build "$build" "$@"
