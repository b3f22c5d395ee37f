#!/usr/bin/env bash
# The preview window on a desktop: it opens for Output[toWindow], normal or
# maximised, at once also for a long report, and closing it from the desktop
# ends the program about a second later with exit code 0, also while it reads.
set -uo pipefail
bin=$1 database=$2 report=$3
. "$(dirname "$0")/desktop.sh"
desktop_start
trap desktop_stop EXIT
passes=0 failures=0
check() {
  if eval "$2"; then echo "ok: $1"; passes=$((passes + 1)); else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

# preview_of PID: the id of the process's visible window titled with the
# sample report's title, "Orders since" and the date of its parameter.
preview_of() {
  local id
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
      case "$(xdotool getwindowname "$id" 2>/dev/null)" in "Orders since "*) echo "$id"; return 0 ;; esac
    done
    sleep 0.05
  done
  return 1
}

# closes_to_end NAME PREVIEW PID: closes the preview from the desktop and
# checks that the program then ends about a second later with exit code 0.
closes_to_end() {
  wmctrl -i -c "$2"
  local closed code elapsed
  closed=$(date +%s%N)
  wait_for_exit "$3" 10
  code=$?
  elapsed=$((($(date +%s%N) - closed) / 1000000))
  check "$1: ends with 0 after the close" '[ "$code" -eq 0 ]'
  check "$1: about one second after the close ($elapsed ms)" '[ "$elapsed" -ge 900 ] && [ "$elapsed" -lt 3000 ]'
}

for state in wsNormal wsMaximized; do
  "$bin/Report" "Report[$report]" "datasource[$database]" "Output[toWindow]" "WindowState[$state]" 2>/dev/null &
  pid=$!
  preview=$(preview_of "$pid")
  check "$state: preview opens" '[ -n "$preview" ]'
  check "$state: the panel stays" '[ -n "$(wait_for_window "$pid" Report)" ]'
  maximised=$(xprop -id "$preview" _NET_WM_STATE 2>/dev/null | grep -c MAXIMIZED_VERT)
  if [ "$state" = wsMaximized ]; then
    check "$state: maximised" '[ "$maximised" -eq 1 ]'
  else
    check "$state: not maximised" '[ "$maximised" -eq 0 ]'
  fi
  sleep 0.3
  closes_to_end "$state" "$preview" "$pid"
done

# A report of 200,000 orders, each with its lines' subreport: the window opens
# on its first page while the rest is still being read for many seconds, and
# closing it then ends the program as after a complete report.
long=$(mktemp -d)
trap 'desktop_stop; rm -rf "$long"' EXIT
cp "$database" "$long/orders.db"
sqlite3 "$long/orders.db" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000)
  INSERT INTO orders SELECT 100000 + i, (SELECT min(id) FROM customers), '2024-06-01', NULL, '12:00:00',
                            i % 1000, i % 2, 'Note ' || i FROM n"
"$bin/Report" "Report[$report]" "datasource[$long/orders.db]" "Output[toWindow]" 2>/dev/null &
pid=$!
preview=$(preview_of "$pid")
check "long report: preview opens while it reads" '[ -n "$preview" ]'
sleep 0.3
closes_to_end "long report, closed while it reads" "$preview" "$pid"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
