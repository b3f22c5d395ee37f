#!/usr/bin/env bash
# Printing through a real CUPS server with a PDF printer, started and stopped
# here: the printed PDF holds the report's text; without a server the error
# reaches standard error and the exit code stays 0.
set -uo pipefail
bin=$1 database=$2 report=$3
. "$(dirname "$0")/../services/cups.sh"
passes=0 failures=0
check() {
  if eval "$2"; then echo "ok: $1"; passes=$((passes + 1)); else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

cups_start
trap cups_stop EXIT
out=$(mktemp)
headless "$bin/Report" "Report[$report]" "datasource[$database]" >"$out" 2>"$out.err"
check "printing ends with 0" '[ $? -eq 0 ]'
check "nothing on standard output" '[ ! -s "$out" ]'
check "no error" '! grep -q Fehler "$out.err"'
cups_wait_idle
text=$(pdftotext "$CUPS_OUTPUT" - 2>/dev/null)
check "the PDF holds the title" 'grep -q "Orders since 2023-01-01" <<<"$text"'
# A name may break over two lines of its column.
check "the PDF holds a customer" 'tr -s "[:space:]" " " <<<"$text" | grep -q "Anna Schmidt"'
check "the PDF holds non-ASCII text" 'grep -q "Zürich" <<<"$text"'

server=$CUPS_SERVER
cups_stop
trap - EXIT
CUPS_SERVER=$server headless "$bin/Report" "Report[$report]" "datasource[$database]" >"$out" 2>"$out.err"
check "no server: ends with 0" '[ $? -eq 0 ]'
check "no server: the error on standard error" 'grep -q "No printer to print on" "$out.err"'
check "no server: nothing on standard output" '[ ! -s "$out" ]'
rm -f "$out" "$out.err"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
