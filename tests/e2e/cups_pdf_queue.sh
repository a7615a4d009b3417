#!/usr/bin/env bash
# A private CUPS server for the print tests: Unix socket only, its own configuration, spool
# and logs under DIR, and one cups-pdf queue, "test-pdf". Nothing of the machine's own
# printing is touched; PDFs land in DIR/pdf.
#
#   cups_pdf_queue.sh start DIR   # prints the socket to put into CUPS_SERVER
#   cups_pdf_queue.sh stop DIR
#
# Needs root (cups-pdf reads its settings from /etc/cups) and Debian's cups, cups-client
# and printer-driver-cups-pdf. The document exactly as a program submitted it is kept as
# DIR/cups/spool/d0000N-001; DIR/cups/log/page_log has one line per page:
# job id|page|copies|media|job name.
set -euo pipefail
cmd=${1:?usage: cups_pdf_queue.sh start|stop DIR}
DIR=$(readlink -f "${2:?usage: cups_pdf_queue.sh start|stop DIR}")
C=$DIR/cups
id="e2e$(echo "$DIR" | md5sum | cut -c1-8)"
conf=/etc/cups/cups-pdf-$id.conf
case $cmd in
start)
  mkdir -p "$C"/{etc/ppd,etc/ssl,spool/tmp,cache,state,log} "$DIR/pdf"
  chmod 755 "$DIR" "$DIR/pdf"
  printf '%s\n' "ServerRoot $C/etc" "RequestRoot $C/spool" "TempDir $C/spool/tmp" \
    "CacheDir $C/cache" "StateDir $C/state" "ErrorLog $C/log/error_log" \
    "AccessLog $C/log/access_log" "PageLog $C/log/page_log" "Printcap $C/state/printcap" \
    "SystemGroup root" "User lp" "Group lp" >"$C/etc/cups-files.conf"
  cat >"$C/etc/cupsd.conf" <<CONF
LogLevel info
Listen $C/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
PreserveJobFiles Yes
MaxJobs 0
PageLogFormat %j|%P|%C|%{media}|%{job-name}
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  printf '%s\n' "Out $DIR/pdf" "AnonDirName $DIR/pdf" "Spool $C/cups-pdf-spool" "Log $C/log" \
    "TitlePref 1" "Label 1" "Grp lp" >"$conf"
  /usr/sbin/cupsd -f -c "$C/etc/cupsd.conf" -s "$C/etc/cups-files.conf" \
    >"$C/log/cupsd.out" 2>&1 </dev/null &
  echo $! >"$C/cupsd.pid"
  export CUPS_SERVER=$C/cups.sock
  for _ in $(seq 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.05; done
  # A server that answers may still be loading its drivers and refuse a new queue for a
  # moment, more so on a busy machine; its last refusal is kept for the log.
  for attempt in $(seq 40); do
    lpadmin -p test-pdf -E -v "cups-pdf:/$id" -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd \
      -o printer-is-shared=false 2>"$C/log/lpadmin.err" && break
    if [ "$attempt" -eq 40 ]; then
      cat "$C/log/lpadmin.err" >&2
      exit 1
    fi
    sleep 0.25
  done
  echo "$CUPS_SERVER"
  ;;
stop)
  if [ -f "$C/cupsd.pid" ]; then
    pid=$(cat "$C/cupsd.pid")
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$C/cupsd.pid"
  fi
  rm -f "$conf"
  ;;
*)
  echo "usage: cups_pdf_queue.sh start|stop DIR" >&2
  exit 2
  ;;
esac
