# A private CUPS server for tests: its own folders and socket, a default
# queue "PDF" that writes what it prints to a PDF file. Source this file.

cups_start() {
  CUPS_DIR=$(mktemp -d)
  mkdir -p "$CUPS_DIR"/{spool,cache,log,tmp,ppd,ssl}
  chmod 1777 "$CUPS_DIR/tmp"
  cat >"$CUPS_DIR/cupsd.conf" <<CONF
Listen $CUPS_DIR/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
CONF
  cat >"$CUPS_DIR/cups-files.conf" <<CONF
ServerRoot $CUPS_DIR
RequestRoot $CUPS_DIR/spool
CacheDir $CUPS_DIR/cache
StateDir $CUPS_DIR
TempDir $CUPS_DIR/tmp
LogFilePerm 0644
ErrorLog $CUPS_DIR/log/error_log
AccessLog $CUPS_DIR/log/access_log
PageLog $CUPS_DIR/log/page_log
FileDevice Yes
User lp
Group lp
SystemGroup root
CONF
  /usr/sbin/cupsd -f -c "$CUPS_DIR/cupsd.conf" -s "$CUPS_DIR/cups-files.conf" \
    >"$CUPS_DIR/log/cupsd.out" 2>&1 &
  CUPS_PID=$!
  export CUPS_SERVER="$CUPS_DIR/cups.sock"
  # lpstat -r ends with 0 also while the scheduler is not running yet.
  for _ in $(seq 100); do lpstat -r 2>/dev/null | grep -qx "scheduler is running" && break; sleep 0.05; done
  CUPS_OUTPUT="$CUPS_DIR/printed.pdf"
  lpadmin -p PDF -E -v "file://$CUPS_OUTPUT" -P /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd -o pdftops-renderer-default=pdftocairo 2>/dev/null
  lpadmin -d PDF
}

# Waits until every job is done (and the output file is complete).
cups_wait_idle() {
  for _ in $(seq 300); do
    [ -z "$(lpstat -o 2>/dev/null)" ] && [ -s "$CUPS_OUTPUT" ] && return 0
    sleep 0.1
  done
  return 1
}

cups_stop() {
  kill "$CUPS_PID" 2>/dev/null || true
  wait "$CUPS_PID" 2>/dev/null || true
  rm -rf "$CUPS_DIR"
  unset CUPS_SERVER
}
