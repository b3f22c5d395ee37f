#!/usr/bin/env bash
# The preview window on a desktop: it opens for Output[toWindow], normal or
# maximised, and closing it from the desktop ends the program about a second
# later with exit code 0.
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
  wmctrl -i -c "$preview"
  closed=$(date +%s%N)
  wait_for_exit "$pid" 10
  code=$?
  elapsed=$((($(date +%s%N) - closed) / 1000000))
  check "$state: ends with 0 after the close" '[ "$code" -eq 0 ]'
  check "$state: about one second after the close ($elapsed ms)" '[ "$elapsed" -ge 900 ] && [ "$elapsed" -lt 3000 ]'
done

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
