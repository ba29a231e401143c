#!/usr/bin/env bash
# Adds Debian's source entries beside the binary ones, once: the Windows libraries and the portable build
# are built from Debian's own source packages.
set -euo pipefail
apt-cache showsrc wxwidgets3.2 2>/dev/null | grep '^Version:' >/dev/null && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo tee /etc/apt/sources.list.d/starglass-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
$sudo apt-get update -qq
