#!/usr/bin/env bash
# Makes, once, the minimal desktop roots in which the suite runs the disc's Linux programs: Debian 11 (the
# oldest base the disc supports) and Debian 13, each with GTK 3, Mesa with its software renderer, fonts and a
# session bus, and nothing for development: no wxWidgets, no libOpenGL. Kept in a cache keyed by their
# package lists; prints one root a line.
set -euo pipefail
cache=${SG_PORTABLE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/starglass-portable}
mirror=http://deb.debian.org/debian
mkdir -p "$cache"
[ "$(id -u)" -eq 0 ] || { echo "$0: making a root needs root" >&2; exit 1; }
exec 9>"$cache/.desktop-lock"
flock 9
common=(libgl1 libglx-mesa0 libgl1-mesa-dri mesa-utils fonts-dejavu-core dbus)
for entry in "bullseye libgtk-3-0 libasound2" "trixie libgtk-3-0t64 libasound2t64"; do
  read -r suite extra <<<"$entry"
  packages=($extra "${common[@]}")
  key=$(printf '%s\n' "$suite" "${packages[@]}" | sha256sum | cut -c1-16)
  root="$cache/desktop-$suite-$key"
  if [ ! -f "$root/.complete" ]; then
    echo "making the $suite desktop root (once; kept in $cache)" >&2
    partial=$(mktemp -d "$cache/desktop.XXXXXX")
    trap 'rm -rf "$partial"' EXIT
    rmdir "$partial"
    mmdebstrap --quiet --variant=apt --include="$(IFS=,; echo "${packages[*]}")" "$suite" "$partial" "$mirror" >&2
    touch "$partial/.complete"
    mv "$partial" "$root"
    trap - EXIT
  fi
  echo "$root"
done
