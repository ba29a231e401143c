#!/usr/bin/env bash
# Cross-builds the Windows programs and their tests (Release) into build/windows and runs the tests under
# Wine, in a Wine prefix of this checkout's own, on a private X server. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
bash scripts/deps-windows.sh
prefix=$(bash scripts/windows-libs.sh | tail -n 1)
build=build/windows

# Wine: a private prefix made without a display, no Mono or Gecko, no debug chatter.
export WINEPREFIX="$top/$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
mkdir -p "$build/cd"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  DISPLAY= wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# The sample CD is drive D:, a CD-ROM with a label and serial. Wine's mount manager reads its drives when
# the server starts, so this is set up before the server that the tests share.
printf 'STARGLASS\n' >"$build/cd/.windows-label"
printf '5ea6ad15\n' >"$build/cd/.windows-serial"
if [ "$(readlink "$WINEPREFIX/dosdevices/d:" 2>/dev/null)" != "$top/$build/cd" ]; then
  ln -sfn "$top/$build/cd" "$WINEPREFIX/dosdevices/d:"
  wine reg add 'HKLM\Software\Wine\Drives' /v d: /d cdrom /f >/dev/null 2>&1
  wineserver -w
fi
# One server for the whole run; without it each test program pays for a fresh one.
# (A server left running for this prefix, by an earlier run or by hand, serves as well.)
wineserver -p 2>/dev/null || true
stop_wine() { wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT

. scripts/xvfb.sh
# A display of its own even under a desktop: the tests move the pointer and switch display modes.
unset DISPLAY
sg_start_xvfb
# Xvfb offers one mode; game mode needs others, known to Wine before its first window opens.
xrandr --newmode 640x480_60 25.175 640 656 752 800 480 490 492 525 -hsync -vsync
xrandr --addmode screen 640x480_60
xrandr --newmode 800x600_60 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
xrandr --addmode screen 800x600_60
trap 'stop_wine; kill "${SG_XVFB_PID:-}" 2>/dev/null || true' EXIT
# Start the session's services now, with no terminal or pipe of a build step or test: started by one,
# they would hold its output open and ninja or ctest would wait for them to end. They start on the
# test display, which knows every mode, so that display changes are made and undone there.
wine wineboot >/dev/null 2>&1 </dev/null || true

# The configuration script itself: bin/wx-config is a link that may name the folder wx was built in.
wx_config=$(ls "$prefix"/lib/wx/config/* | head -n 1)
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DSG_TESTS=ON -DSG_WINDOWS_PREFIX="$prefix" \
  -DwxWidgets_CONFIG_EXECUTABLE="$wx_config" >/dev/null
cmake --build "$build"

ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
