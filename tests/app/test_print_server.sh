# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# A print server of the test's own: a cupsd started from a configuration folder of its own,
# listening only on a socket in that folder, with its own spool, state, cache and logs, and
# a queue "KestromPDF", the system's default there. The program reaches it through
# CUPS_SERVER, set to that socket, so that nothing a test prints reaches the machine's own
# print server, if there is one; neither that server nor its configuration is touched.
# Sourced by e2e_test.sh (start_cups, cups_page, stop_cups); run as a command by the window
# tests (see the end).
#
# The queue is the PDF printer of printer-driver-cups-pdf where that can run: its backend
# (mode 0700) runs only as root, under a cupsd that runs as root, and it reads its settings
# from /etc/cups/cups-pdf.conf alone (its defaults write into the job owner's home). So as
# root, and where a mount namespace can be made, the cupsd runs in a mount namespace of its
# own (unshare) in which the test's folder is mounted over /etc/cups: cups-pdf reads the
# test's settings there and writes its PDF files into the test's folder, and nobody outside
# sees the mount. Otherwise (a normal user) the cupsd runs as that user and the queue, with
# the same PPD and the same filters, writes the job's PostScript into a file; ps2pdf makes
# the PDF of it. Either way the page went the way of a real print: Qt's CUPS support, the
# scheduler, pdftopdf, pdftops and the queue's output.
#
# Needs: cupsd, lpadmin, lpstat (cups), the cups-pdf PPD (printer-driver-cups-pdf), ps2pdf
# (ghostscript), Qt's CUPS print support plugin (libqt6printsupport6); log, fail and
# wait_until (e2e_lib.sh, or those at the end).

CUPS_DIR=""
CUPS_PID=""
CUPS_KIND=""

# The PPD of the queue: the one printer-driver-cups-pdf installs.
cups_ppd() { echo /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd; }

cups_running() { lpstat -r 2>/dev/null | grep -q 'is running'; }

# start_cups [QUEUE...]: the server and its queue, ready, with more queues of the names
# given that print into nothing; CUPS_SERVER exported.
start_cups() {
  local tool
  # The administration tools live in the system's directory, which a user's path may lack.
  PATH="$PATH:/usr/sbin"
  for tool in cupsd lpadmin lpstat ps2pdf; do
    command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] ||
      fail "missing $tool (scripts/setup.sh installs cups)"
  done
  [ -r "$(cups_ppd)" ] || fail "missing $(cups_ppd) (scripts/setup.sh installs printer-driver-cups-pdf)"
  # Without it the program sees no printer at all.
  compgen -G "/usr/lib/*/qt6/plugins/printsupport/libcupsprintersupport.so" >/dev/null ||
    fail "missing Qt's CUPS print support plugin (scripts/setup.sh installs libqt6printsupport6)"
  # A short path of its own: a socket's path is limited to about a hundred bytes. The
  # filters run as the user lp under a root cupsd, so the folder can be passed through.
  CUPS_DIR=$(mktemp -d /tmp/kestrom-cups.XXXXXX)
  chmod 711 "$CUPS_DIR"
  local d=$CUPS_DIR user group
  mkdir -p "$d/conf" "$d/spool" "$d/cache" "$d/state" "$d/log" "$d/cups-pdf" "$d/out"
  # The scheduler's temporary files are written by the filters, as lp or as the user.
  mkdir -m 1777 "$d/tmp"
  chmod 777 "$d/out"
  user=$(id -un)
  group=$(id -gn)
  if [ "$(id -u)" -eq 0 ]; then
    user="lp"
    group="lp"
  fi
  # Only for the administration, which the policy below grants everyone on this socket;
  # the scheduler refuses one equal to the group of the filters.
  local admins=root
  [ "$group" = root ] && admins=nogroup
  cat >"$d/conf/cupsd.conf" <<EOF
LogLevel warn
Listen $d/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF
  cat >"$d/conf/cups-files.conf" <<EOF
ServerRoot $d/conf
RequestRoot $d/spool
TempDir $d/tmp
CacheDir $d/cache
StateDir $d/state
AccessLog $d/log/access_log
ErrorLog $d/log/error_log
PageLog $d/log/page_log
Printcap $d/printcap
FileDevice Yes
User $user
Group $group
SystemGroup $admins
EOF
  # cups-pdf's settings, read from /etc/cups inside the server's namespace.
  cat >"$d/cups-pdf/cups-pdf.conf" <<EOF
Out $d/out
AnonDirName $d/out
Spool $d/cups-pdf-spool
Log $d/log
Grp root
EOF
  export CUPS_SERVER="$d/cups.sock"
  local cupsd
  cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
  local device="file://$d/out/job.ps"
  CUPS_KIND="file"
  if [ "$(id -u)" -eq 0 ] && unshare --mount --propagation private true 2>/dev/null; then
    CUPS_KIND=cups-pdf
    device="cups-pdf:/"
    # shellcheck disable=SC2016 # expanded by that shell, from its arguments
    unshare --mount --propagation private sh -c \
      'mount --bind "$1/cups-pdf" /etc/cups && exec "$2" -f -c "$1/conf/cupsd.conf" -s "$1/conf/cups-files.conf"' \
      cupsd "$d" "$cupsd" </dev/null >"$d/log/cupsd.out" 2>&1 &
  else
    "$cupsd" -f -c "$d/conf/cupsd.conf" -s "$d/conf/cups-files.conf" </dev/null >"$d/log/cupsd.out" 2>&1 &
  fi
  CUPS_PID=$!
  wait_until 10 cups_running || fail "the test's cupsd did not start: $(cat "$d/log/cupsd.out" "$d/log/error_log" 2>/dev/null)"
  lpadmin -p KestromPDF -E -v "$device" -P "$(cups_ppd)" 2>"$d/log/lpadmin.out" ||
    fail "lpadmin: $(cat "$d/log/lpadmin.out")"
  lpadmin -d KestromPDF || fail "KestromPDF could not be made the default printer"
  local queue
  for queue in "$@"; do
    lpadmin -p "$queue" -E -v file:///dev/null -P "$(cups_ppd)" 2>"$d/log/lpadmin.out" ||
      fail "lpadmin: $(cat "$d/log/lpadmin.out")"
  done
  log "cupsd $CUPS_PID on $CUPS_SERVER, queue KestromPDF ($CUPS_KIND) $*"
}

# Ends the server (its running filters with it; killed after 5 s) and removes its folder.
cups_ended() { ! kill -0 "$CUPS_PID" 2>/dev/null; }
stop_cups() {
  if [ -n "$CUPS_PID" ]; then
    kill "$CUPS_PID" 2>/dev/null || true
    wait_until 5 cups_ended || kill -9 "$CUPS_PID" 2>/dev/null || true
    wait "$CUPS_PID" 2>/dev/null || true
    CUPS_PID=""
  fi
  [ -n "$CUPS_DIR" ] && rm -rf "$CUPS_DIR"
  CUPS_DIR=""
}

# The number of jobs the queue has finished (completed, aborted or cancelled alike).
cups_jobs_ended() { lpstat -W completed -o KestromPDF 2>/dev/null | wc -l; }
cups_jobs_waiting() { [ -n "$(lpstat -o KestromPDF 2>/dev/null)" ]; }

# The PDF file of the queue's one finished job.
cups_output() {
  case "$CUPS_KIND" in
    cups-pdf) find "$CUPS_DIR/out" -name '*.pdf' | head -n 1 ;;
    file) [ -s "$CUPS_DIR/out/job.ps" ] && echo "$CUPS_DIR/out/job.ps" ;;
  esac
}

cups_job_done() { ! cups_jobs_waiting && [ "$(cups_jobs_ended)" -ge 1 ] && [ -n "$(cups_output)" ]; }

# cups_page FILE: waits for the job that the program sent and writes its page, as the
# queue made it, to the PDF FILE.
cups_page() {
  wait_until 30 cups_job_done ||
    fail "the queue made no page: $(lpstat -W all -o 2>&1; tail -n 20 "$CUPS_DIR"/log/error_log "$CUPS_DIR"/log/cups-pdf*_log 2>/dev/null)"
  local out
  out=$(cups_output)
  case "$CUPS_KIND" in
    cups-pdf) cp "$out" "$1" ;;
    file) ps2pdf "$out" "$1" || fail "ps2pdf could not read the job's PostScript" ;;
  esac
}

# As a command: "start [QUEUE...]" starts the server, prints its folder, its process id and
# its socket on one line and leaves it running; "stop FOLDER PID" ends it and removes the
# folder. Exit status 1 when the server could not be made (nothing is left running).
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  log() { echo "$*" >&2; }
  fail() {
    echo "FAIL: $*" >&2
    stop_cups
    exit 1
  }
  wait_until() {
    local tries=$(($1 * 10))
    shift
    for _ in $(seq 1 "$tries"); do
      "$@" && return 0
      sleep 0.1
    done
    return 1
  }
  case "${1:-}" in
    start)
      shift
      start_cups "$@"
      echo "$CUPS_DIR $CUPS_PID $CUPS_SERVER"
      ;;
    stop)
      CUPS_DIR=$2
      CUPS_PID=$3
      stop_cups
      ;;
    *)
      echo "usage: $0 start [QUEUE...] | stop FOLDER PID" >&2
      exit 2
      ;;
  esac
fi
