#!/usr/bin/env bash
# A CUPS server of its own for the printing tests, under a directory the
# caller made: Listen on a socket in it and on 127.0.0.1 at a free port,
# every file it keeps in it, and one queue "capture" (the default) whose
# backend writes each job to DIR/jobs/JOBID. cupsd refuses to run its
# helpers as root, so they run as lp, and the directory is opened to it.
#
#   private_cupsd.sh start DIR   prints the CUPS_SERVER value on success
#   private_cupsd.sh stop DIR    stops the server by its process id
set -eu
action="$1"
dir="$2"

if [ "$action" = stop ]; then
  [ -f "$dir/cupsd.pid" ] && kill "$(cat "$dir/cupsd.pid")" 2>/dev/null || true
  exit 0
fi

[ "$(id -u)" -eq 0 ] || { echo "private_cupsd: cupsd needs root to start (running as $(id -un))" >&2; exit 1; }
command -v cupsd >/dev/null || { echo "private_cupsd: cupsd is not installed (cups-daemon)" >&2; exit 1; }

chmod 755 "$dir"
mkdir -p "$dir/conf" "$dir/spool/tmp" "$dir/cache" "$dir/state/certs" "$dir/log" "$dir/bin" "$dir/jobs"
chmod 777 "$dir/jobs"
chown -R root:lp "$dir/spool" "$dir/cache" "$dir/state"
chmod 1770 "$dir/spool/tmp"
chmod 775 "$dir/spool" "$dir/cache" "$dir/state"
for entry in /usr/lib/cups/*; do
  [ "$(basename "$entry")" = backend ] || ln -s "$entry" "$dir/bin/"
done
mkdir -p "$dir/bin/backend"
for entry in /usr/lib/cups/backend/*; do ln -s "$entry" "$dir/bin/backend/"; done
cat >"$dir/bin/backend/capture" <<BACKEND
#!/bin/sh
# capture JOBID USER TITLE COPIES OPTIONS [FILE]: the job's document into $dir/jobs.
[ \$# -eq 0 ] && { echo 'direct capture "Unknown" "Capture to a file"'; exit 0; }
if [ -n "\${6:-}" ]; then cat "\$6"; else cat; fi >"$dir/jobs/\$1.part" && mv "$dir/jobs/\$1.part" "$dir/jobs/\$1"
BACKEND
chmod 755 "$dir/bin/backend/capture"

# A free port: one nobody answers on.
port=""
for _ in $(seq 50); do
  candidate=$((20000 + RANDOM % 30000))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
    port=$candidate
    break
  fi
done
[ -n "$port" ] || { echo "private_cupsd: no free port found" >&2; exit 1; }
cat >"$dir/conf/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
Listen $dir/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat >"$dir/conf/cups-files.conf" <<CONF
User lp
Group lp
SystemGroup root
ServerRoot $dir/conf
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/spool/tmp
ServerBin $dir/bin
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
CONF

cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"
export CUPS_SERVER="$dir/cups.sock"
for _ in $(seq 100); do
  lpstat -r >/dev/null 2>&1 && break
  sleep 0.1
done
lpstat -r >/dev/null 2>&1 || {
  echo "private_cupsd: cupsd did not start:" >&2
  cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
  kill "$(cat "$dir/cupsd.pid")" 2>/dev/null || true
  exit 1
}
lpadmin -p capture -E -v "capture:/$dir/jobs" >"$dir/log/lpadmin" 2>&1 ||
  { echo "private_cupsd: lpadmin failed:" >&2; cat "$dir/log/lpadmin" >&2; exit 1; }
lpadmin -d capture >>"$dir/log/lpadmin" 2>&1
echo "$CUPS_SERVER"
