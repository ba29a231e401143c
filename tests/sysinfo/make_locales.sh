#!/bin/sh
# Builds the locales the locale tests read into a private folder (used as LOCPATH), once.
# A locale that cannot be built is left out; its tests then skip.
out=$1
sources=$(dirname "$0")/locales
mkdir -p "$out" || exit 1
command -v localedef >/dev/null || { echo "localedef missing: install the locales package"; exit 0; }
for entry in ber_MA:UTF-8 fa_IR:UTF-8 lzh_TW:UTF-8 lt_LT:ISO-8859-13 ru_RU:KOI8-R sg_MARS:UTF-8 sg_MARS:EUC-JP; do
  name=${entry%%:*}
  charmap=${entry#*:}
  target=$out/$name.$charmap
  [ -f "$target/LC_CTYPE" ] && continue
  input=$name
  [ -f "$sources/$name" ] && input=$sources/$name
  rm -rf "$target.new"
  # -c: charmaps without some of the characters the copied categories name still give a locale.
  localedef -c -i "$input" -f "$charmap" "$target.new" >/dev/null 2>&1
  if [ -f "$target.new/LC_CTYPE" ]; then
    rm -rf "$target" && mv "$target.new" "$target"
  else
    rm -rf "$target.new"
    echo "cannot build $name.$charmap"
  fi
done
exit 0
