#!/usr/bin/env bash
# A print queue that takes no job, on a private CUPS server: rejecting jobs,
# or stopped. The run ends by itself with the error on standard error and
# exit code 0, and nothing is printed.
# printer_queue_test.sh BIN DATABASE REPORT
set -uo pipefail
bin=$1 database=$2 report=$3
. "$(dirname "$0")/../services/cups.sh"
passes=0 failures=0
check() {
  if eval "$2"; then echo "ok: $1"; passes=$((passes + 1)); else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

cups_start
trap cups_stop EXIT
out=$(mktemp)
# queue_case NAME EXPECTED_ERROR: runs the report on the queue as it is set up.
queue_case() {
  timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    "$bin/Report" "Report[$report]" "datasource[$database]" >"$out" 2>"$out.err"
  local code=$? expected=$2
  check "$1: ends by itself with exit code 0" "[ $code -eq 0 ]"
  check "$1: nothing on standard output" '[ ! -s "$out" ]'
  check "$1: the error on standard error" 'grep -q "Fehler" "$out.err" && grep -q "$expected" "$out.err"'
  check "$1: no job waits" '[ -z "$(lpstat -o 2>/dev/null)" ]'
  check "$1: nothing printed" '[ ! -e "$CUPS_OUTPUT" ]'
}

cupsreject PDF
queue_case "rejecting queue" "the print queue does not accept jobs"
cupsaccept PDF
cupsdisable PDF
queue_case "stopped queue" "the print queue is stopped"
rm -f "$out" "$out.err"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
