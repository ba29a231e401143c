#!/usr/bin/env bash
# Builds the disc's Linux programs (the launcher, sgsysinfo, the demos and the sample CD around them) the way
# widely shipped Linux programs are built: on the oldest base the disc supports, Debian 11 (glibc 2.31,
# GCC 10, GTK 3.24.24), in a build root outside the checkout, with wxWidgets and the JPEG decoder linked in
# and the C++ runtime linked statically. What is left to the user's system is what every desktop
# distribution ships under one name (tests/cd/check_portable.sh keeps that list).
#   scripts/portable-build.sh [BUILD_DIR]     (default build/portable; the CD folder is BUILD_DIR/cd)
# The build root and the static wxWidgets in it are kept in a cache keyed by their recipe and reused; a
# root is made in a temporary folder first, so an interrupted run never passes for the cache.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build/portable}" && cd "${1:-$top/build/portable}" && pwd)
cache=${SG_PORTABLE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/starglass-portable}
jobs=${SG_JOBS:-$(nproc)}
mkdir -p "$cache/ccache"
[ "$(id -u)" -eq 0 ] || { echo "$0: the build root needs root (chroot and private mounts)" >&2; exit 1; }
command -v mmdebstrap >/dev/null || { echo "$0: mmdebstrap is missing (scripts/deps.sh installs it)" >&2; exit 1; }

suite=bullseye
mirror=http://deb.debian.org/debian
packages=(g++ make cmake ninja-build pkg-config ccache file
          libgtk-3-dev libgl-dev libglx-dev libopengl-dev libx11-dev libx11-xcb-dev libxcb1-dev libxrandr-dev libxtst-dev
          libxfixes-dev libasound2-dev libblkid-dev libjpeg62-turbo-dev libpng-dev libcairo2-dev zlib1g-dev)
root_key=$(printf '%s\n' "$suite" "${packages[@]}" | sha256sum | cut -c1-16)
root="$cache/root-$suite-$root_key"

exec 9>"$cache/.lock"
flock 9

if [ ! -f "$root/.complete" ]; then
  echo "making the Debian 11 build root (once; kept in $cache)" >&2
  partial=$(mktemp -d "$cache/root.XXXXXX")
  trap 'rm -rf "$partial"' EXIT
  rmdir "$partial"
  mmdebstrap --quiet --variant=apt --include="$(IFS=,; echo "${packages[*]}")" "$suite" "$partial" "$mirror" >&2
  # JPEG decoding is linked in: with the shared library's link name gone, -ljpeg takes the static archive.
  rm -f "$partial"/usr/lib/x86_64-linux-gnu/libjpeg.so
  touch "$partial/.complete"
  mv "$partial" "$root"
  trap - EXIT
fi

# Runs a command in the root, in a private mount namespace that ends with it: the checkout read-only at
# /src, the build folder at /build, the compiler cache at /ccache, and WORK (when given) at /work.
in_root() {
  local work=$1
  shift
  unshare -m --propagation private -- /bin/bash -euc '
    root=$1 src=$2 out=$3 ccache=$4 work=$5
    shift 5
    mkdir -p "$root/src" "$root/build" "$root/ccache" "$root/work"
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --bind "$src" "$root/src"
    mount -o remount,bind,ro "$root/src"
    mount --bind "$out" "$root/build"
    mount --bind "$ccache" "$root/ccache"
    [ -z "$work" ] || mount --bind "$work" "$root/work"
    exec chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 CCACHE_DIR=/ccache \
      CCACHE_BASEDIR=/ "$@"
  ' in_root "$root" "$top" "$out" "$cache/ccache" "$work" "$@"
}

# wxWidgets 3.2 from Debian's own source package (the version this project's native build uses), as
# static libraries with only what the programs use: no HTML, XML, media, web or printing parts, and no
# library that a desktop may lack (libnotify, libsecret, curl, GStreamer, WebKit, PCRE2, libtiff, SDL, libSM).
bash "$top/scripts/deb-src.sh"
wx_version=$(apt-cache showsrc wxwidgets3.2 | awk '/^Version:/ {print $2}' | sort -V | tail -n 1)
[ -n "$wx_version" ] || { echo "$0: no wxwidgets3.2 source package (scripts/windows-libs.sh adds deb-src)" >&2; exit 1; }
wx_recipe() { sed -n '/^ *# wx recipe:/,/^ *# end of wx recipe/p' "$0"; }
wx_key=$( { echo "$wx_version"; wx_recipe; } | sha256sum | cut -c1-16)
if [ ! -f "$root/opt/wx/.complete-$wx_key" ]; then
  echo "building wxWidgets $wx_version (GTK 3, static) in the build root (once)" >&2
  work=$(mktemp -d "$cache/wx.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get source -qq --download-only "wxwidgets3.2=$wx_version" >/dev/null 2>&1 \
     && dpkg-source -x --skip-patches ./*.dsc wx >/dev/null 2>&1)
  rm -rf "$root/opt/wx"
  # wx recipe:
  in_root "$work" /bin/sh -ec '
    mkdir -p /work/build && cd /work/build
    CC="ccache gcc" CXX="ccache g++" CFLAGS="-O2" CXXFLAGS="-O2" ../wx/configure --prefix=/opt/wx \
      --disable-shared --with-gtk=3 --disable-debug_flag --enable-unicode \
      --without-opengl --without-libnotify --disable-secretstore --disable-webrequest --disable-webview \
      --disable-mediactrl --without-libtiff --without-liblzma --without-libmspack --without-sdl \
      --with-regex=builtin --with-libjpeg=sys --with-libpng=sys --with-zlib=sys --without-expat \
      --disable-xrc --disable-html --disable-htmlhelp --disable-richtext --disable-stc --disable-aui \
      --disable-ribbon --disable-propgrid --disable-printarch --disable-webviewwebkit --disable-sound \
      --disable-joystick --disable-uiactionsim --disable-fswatcher --disable-detect_sm >/dev/null
    make -j"$1" >/dev/null
    make install >/dev/null
  ' wx "$jobs"
  # end of wx recipe
  touch "$root/opt/wx/.complete-$wx_key"
  rm -rf "$work"
  trap - EXIT
fi

# The programs, from the read-only checkout into the build folder; configuring again costs seconds.
in_root "" /usr/bin/cmake -S /src -B /build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_TESTS=OFF -DSG_PORTABLE=ON \
  -DwxWidgets_CONFIG_EXECUTABLE=/opt/wx/bin/wx-config >/dev/null
in_root "" /usr/bin/cmake --build /build -j "$jobs" --target portable_cd
echo "$out/cd/StarglassMars"
