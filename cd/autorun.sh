#!/bin/sh
# Started by a Linux desktop when the disc is mounted (after asking the user): the launcher runs from its
# own folder, whatever the current folder is.
cd "$(dirname "$0")/StarglassMars-Linux" || exit 1
exec ./sglauncher
