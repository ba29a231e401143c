#!/usr/bin/env bash
# The whole experience-report loop on this machine: lighttpd on 127.0.0.1 with the receiver (SQLite in
# build/receiver-demo), a copy of the sample disc whose launcher.ini points the report address at it, and
# the maker's summary behind a password. With a display the launcher starts: press its report button.
# Without one, the report of this machine goes through headless Chromium once. Ctrl-C stops the server.
#   receiver/demo.sh [--once]     (PORT=8930 by default)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
once=no
[ "${1:-}" = --once ] && once=yes
port=${PORT:-8930}
bash scripts/deps.sh
build=build/release
launch=no
[ -n "${DISPLAY:-}" ] && [ "$once" = no ] && launch=yes
targets=(lmw_report.cgi sgsysinfo)
[ "$launch" = yes ] && targets+=(sglauncher sample_cd)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target "${targets[@]}" -j "$(nproc)"

demo=$top/build/receiver-demo
rm -rf "$demo"
mkdir -p "$demo/htdocs/cgi-bin"
chmod 755 "$demo"
cp "$build/receiver/cgi-bin/lmw_report.cgi" "$demo/htdocs/cgi-bin/"
htpasswd -c -b -B "$demo/htpasswd" maker mars 2>/dev/null
cat >"$demo/lighttpd.conf" <<CONF
server.modules = ("mod_auth", "mod_authn_file", "mod_setenv", "mod_cgi")
server.document-root = "$demo/htdocs"
server.bind = "127.0.0.1"
server.port = $port
server.errorlog = "$demo/error.log"
setenv.add-environment = ("LMW_REPORT_DATABASE" => "$demo/reports.sqlite")
\$HTTP["url"] =~ "^/cgi-bin/" { cgi.assign = (".cgi" => "") }
auth.backend = "htpasswd"
auth.backend.htpasswd.userfile = "$demo/htpasswd"
\$HTTP["url"] =~ "^/cgi-bin/lmw_report\\.cgi/summary" {
  auth.require = ("" => ("method" => "basic", "realm" => "Experience reports", "require" => "valid-user"))
}
CONF
lighttpd -D -f "$demo/lighttpd.conf" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || { echo "lighttpd did not start (is port $port taken? set PORT)" >&2; exit 1; }
  sleep 0.1
done

site="http://127.0.0.1:$port/cgi-bin/lmw_report.cgi"
echo
echo "receiver:  $site   (database $demo/reports.sqlite)"
echo "summary:   $site/summary   (user maker, password mars)"
if [ "$launch" = yes ]; then
  # The sample disc, with the site of its report set to this server.
  cp -r "$build/cd" "$demo/cd"
  printf '[Addresses]\nReport = http://127.0.0.1:%s\n' "$port" >"$demo/cd/StarglassMars/launcher.ini"
  echo "launcher:  press its report button; the browser shows what was stored"
  (cd "$demo/cd/StarglassMars" && ./sglauncher) || true
else
  # No display: this machine's report address, with its site set to this server, in headless Chromium.
  address=$(tests/private-display.sh "$build/cd/StarglassMars/sgsysinfo" --report-address)
  profile=$(mktemp -d)
  chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$profile" --dump-dom \
    "$site${address#*/cgi-bin/lmw_report.cgi}" 2>/dev/null | sed -n 's/.*<tr><th>\(.*\)<\/th><td>\(.*\)<\/td><\/tr>.*/  \1: \2/p'
  rm -rf "$profile"
fi
[ "$once" = yes ] && exit 0
echo "serving until Ctrl-C"
wait "$server"
