#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need; only what is missing.
set -euo pipefail
pkgs=(
  cmake ninja-build pkg-config g++ clang ccache
  libwxgtk3.2-dev libgtk-3-dev
  libgl-dev libglx-dev libx11-dev libxrandr-dev libxtst-dev libxfixes-dev libgl1-mesa-dri libglx-mesa0 mesa-utils
  libasound2-dev libblkid-dev libjpeg-dev libpng-dev libcairo2-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick
  at-spi2-core python3-pyatspi dbus-x11 dbus
  xserver-xorg-core xserver-xorg-video-dummy
  hyperfine time poppler-utils inxi
  xorriso genisoimage fuseiso
  mmdebstrap dpkg-dev
  openbox xfwm4 wmctrl
  mutter sway xwayland wtype
  util-linux procps iproute2 libnss-wrapper
  locales e2fsprogs
  fonts-dejavu-core fonts-vlgothic
  libsqlite3-dev sqlite3 libfcgi-dev libpq-dev postgresql nlohmann-json3-dev
  lighttpd apache2-utils chromium
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep 'install ok installed' >/dev/null || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another process may hold apt's lock for a while: wait for it rather than fail.
for attempt in $(seq 1 40); do
  if $sudo apt-get -o DPkg::Lock::Timeout=60 update -qq \
    && $sudo apt-get -o DPkg::Lock::Timeout=60 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
    exit 0
  fi
  echo "apt-get failed (attempt $attempt), trying again in 15 s" >&2
  sleep 15
done
exit 1
