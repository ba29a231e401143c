#!/usr/bin/env bash
# Reads every ELF program in the disc image's Linux folder: each library it needs must be one that every
# desktop distribution ships under that name, and no symbol may ask for a newer C library or C++ runtime
# than Debian 11's (glibc 2.31, GCC 10), the oldest base the disc supports.
#   check_portable.sh IMAGE.iso
set -uo pipefail
image=$1
# The libraries a desktop provides, each with why it may be left to the user's system.
allowed=(
  # glibc itself: always the system's, never bundled (it must match the kernel interface and the loader).
  ld-linux-x86-64.so.2 libc.so.6 libm.so.6 libdl.so.2 libpthread.so.0 librt.so.1
  # X11 and xcb: every X and XWayland desktop has them, as GTK 3 itself needs them.
  libX11.so.6 libX11-xcb.so.1 libxcb.so.1 libXext.so.6 libXrandr.so.2 libXfixes.so.3 libXi.so.6
  libXtst.so.6 libXrender.so.1
  # The GL entry points: the GLVND dispatch (or Mesa's own libGL) is part of every graphics stack.
  libGL.so.1 libGLX.so.0 libEGL.so.1
  # GTK 3 and what it stands on: the launcher's toolkit must be the desktop's, matching its theme and
  # input methods; GTK 3.24 is on every distribution of the last six years.
  libgtk-3.so.0 libgdk-3.so.0 libatk-1.0.so.0 libpango-1.0.so.0 libpangocairo-1.0.so.0
  libpangoft2-1.0.so.0 libcairo.so.2 libcairo-gobject.so.2 libgdk_pixbuf-2.0.so.0 libgio-2.0.so.0
  libgobject-2.0.so.0 libglib-2.0.so.0 libgmodule-2.0.so.0 libgthread-2.0.so.0
  # Sound card facts, drive facts, compression, fonts and PNG: under these names on every distribution.
  libasound.so.2 libblkid.so.1 libz.so.1 libexpat.so.1 libfontconfig.so.1 libfreetype.so.6 libpng16.so.16
)
max_glibc=2.31
max_glibcxx=3.4.28

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xorriso -osirrox on -indev "$image" -extract /StarglassMars-Linux "$work/linux" >/dev/null 2>"$work/log" \
  || { echo "cannot read the Linux folder of $image:"; cat "$work/log"; exit 1; }

newer() { [ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | tail -n 1)" != "$2" ]; }
failures=0 programs=0
while IFS= read -r -d '' file; do
  [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = "177ELF" ] || continue
  programs=$((programs + 1))
  name=${file#"$work/linux/"}
  for library in $(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    found=no
    for ok in "${allowed[@]}"; do [ "$library" = "$ok" ] && found=yes; done
    if [ $found = no ]; then
      echo "$name: needs $library, which not every desktop distribution has"
      failures=$((failures + 1))
    fi
  done
  versions=$(objdump -T "$file" | grep -oE '\b(GLIBC|GLIBCXX)_[0-9.]+' | sort -u)
  for version in $versions; do
    kind=${version%%_*} number=${version#*_}
    limit=$max_glibc
    [ "$kind" = GLIBCXX ] && limit=$max_glibcxx
    if newer "$number" "$limit"; then
      echo "$name: asks for $version (Debian 11 has $kind $limit)"
      failures=$((failures + 1))
    fi
  done
done < <(find "$work/linux" -type f -print0)
[ $programs -gt 0 ] || { echo "no program in the image's Linux folder"; exit 1; }
[ $failures -eq 0 ] || exit 1
echo "$programs programs need only what every desktop distribution has"
