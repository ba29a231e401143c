#!/usr/bin/env bash
# Builds the libraries the Windows programs link (libjpeg-turbo, libpng and wxWidgets for Windows) from
# Debian's own sources into a prefix outside the checkout, and prints that prefix on its last line.
# The prefix is keyed by the source versions, the compiler, the toolchain file and the build recipe below
# (not the rest of this script), and is reused while it
# exists; a build goes to a temporary folder first, so an interrupted one never passes for the cache.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
toolchain="$top/cmake/mingw-w64-x86_64.cmake"
triple=x86_64-w64-mingw32
cache=${SG_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/starglass-windows}
jobs=${SG_JOBS:-$(nproc)}
mkdir -p "$cache"

bash "$top/scripts/deb-src.sh"

source_version() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -n 1; }
packages=(libjpeg-turbo libpng1.6 wxwidgets3.2)
versions=()
for p in "${packages[@]}"; do versions+=("$p=$(source_version "$p")"); done
recipe() { sed -n '/^# Recipe:/,$p' "$0"; }
key=$( { printf '%s\n' "${versions[@]}"; $triple-g++-posix -dumpfullversion; recipe; cat "$toolchain"; } \
       | sha256sum | cut -c1-16)
prefix="$cache/libs-$key"

exec 9>"$cache/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage="$work/prefix"
mkdir -p "$stage" "$work/src"
cd "$work/src"
echo "fetching ${versions[*]}" >&2
apt-get source -qq --download-only "${versions[@]}" >/dev/null 2>&1 || apt-get source -qq --download-only "${versions[@]}" >&2
# apt-get checked the files against the signed release index; dpkg-source has no key for the uploaders.
for dsc in *.dsc; do dpkg-source -x --skip-patches "$dsc" >/dev/null 2>&1; done

# Recipe: what follows decides the libraries' bytes; a change here rebuilds them.
cmake_build() {
  local src=$1; shift
  cmake -S "$src" -B "$work/build-$(basename "$src")" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" "$@" >/dev/null
  cmake --build "$work/build-$(basename "$src")" -j "$jobs" >/dev/null
  cmake --install "$work/build-$(basename "$src")" >/dev/null
}
echo "building libjpeg-turbo" >&2
cmake_build "$(ls -d libjpeg-turbo-*/)" -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF
echo "building libpng" >&2
cmake_build "$(ls -d libpng1.6-*/)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF

# The launcher needs frames, buttons, text views, a notebook and JPEG/PNG images on the native
# controls; the toolkit's other libraries are left out, which halves its build time.
echo "building wxWidgets for Windows (about 10 minutes on 2 cores)" >&2
wxsrc=$(cd "$(ls -d wxwidgets3.2-*/)" && pwd)
mkdir -p "$work/build-wx"
cd "$work/build-wx"
cc=$triple-gcc-posix
cxx=$triple-g++-posix
# Paths below the temporary folder count as relative for ccache, so a rebuild finds the earlier objects.
if command -v ccache >/dev/null; then cc="ccache $cc"; cxx="ccache $cxx"; export CCACHE_BASEDIR="$work"; fi
"$wxsrc/configure" --host=$triple --prefix="$stage" --with-msw --disable-shared \
  CC="$cc" CXX="$cxx" CPPFLAGS="-I$stage/include" LDFLAGS="-L$stage/lib" \
  --with-zlib=sys --with-libjpeg=sys --with-libpng=sys --without-libtiff --without-expat --without-liblzma \
  --with-regex=builtin --without-opengl --disable-webview --disable-mediactrl --disable-stc --disable-richtext \
  --disable-ribbon --disable-propgrid --disable-aui --disable-html --disable-xrc --disable-sound \
  --disable-webrequest --disable-debugreport >"$work/wx-configure.log" 2>&1 \
  || { tail -n 30 "$work/wx-configure.log" >&2; exit 1; }
make -j "$jobs" >"$work/wx-build.log" 2>&1 || { tail -n 40 "$work/wx-build.log" >&2; exit 1; }
make install >/dev/null
# bin/wx-config links to its configuration by absolute path; the prefix moves, so make it relative.
configs=("$stage"/lib/wx/config/*)
ln -sfn "../lib/wx/config/$(basename "${configs[0]}")" "$stage/bin/wx-config"

# wx-config and the package files name the folder they were installed to: point them at the final place.
grep -rlI --null "$stage" "$stage" | xargs -0 -r sed -i --follow-symlinks "s|$stage|$prefix|g"
touch "$stage/.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
echo "$prefix"
