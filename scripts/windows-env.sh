# Sourced by the Windows build and test scripts: the cross compilers, Wine and the Windows libraries are
# installed or built when missing, and Wine runs in a private prefix of this checkout's own, made without a
# display, with no Mono or Gecko and no debug chatter. Sets top, build, prefix and the Wine variables.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=build/windows
bash "$top/scripts/deps-windows.sh"
prefix=$(bash "$top/scripts/windows-libs.sh" | tail -n 1)
export WINEPREFIX="$top/$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
