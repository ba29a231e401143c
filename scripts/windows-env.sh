# Sourced by the Windows build and test scripts: the cross compilers, Wine and the Windows libraries are
# installed or built when missing, and Wine runs in a private prefix of this checkout's own, made without a
# display, with no Mono or Gecko and no debug chatter. Sets top, build, prefix and the Wine variables.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=build/windows
# Once per run: a script started by one that has sourced this finds the prefix in the environment.
if [ -z "${SG_WINDOWS_LIBRARIES:-}" ]; then
  bash "$top/scripts/deps-windows.sh"
  SG_WINDOWS_LIBRARIES=$(bash "$top/scripts/windows-libs.sh" | tail -n 1)
  export SG_WINDOWS_LIBRARIES
fi
prefix=$SG_WINDOWS_LIBRARIES
export WINEPREFIX="$top/$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
