#!/usr/bin/env bash
# The panel as a desktop shows it: borderless, 122 by 39, centred, titled
# "Report" once the print procedure runs; the show commands; closing it from
# the desktop.
set -uo pipefail
bin=$1
. "$(dirname "$0")/desktop.sh"
desktop_start
trap desktop_stop EXIT
passes=0 failures=0
check() {
  if eval "$2"; then echo "ok: $1"; passes=$((passes + 1)); else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

# No parameters: the panel shows and the error dialog over it.
"$bin/Report" 2>/dev/null &
pid=$!
panel=$(wait_for_window "$pid" Report)
dialog=$(wait_for_window "$pid" Fehler)
check "panel titled Report" '[ -n "$panel" ]'
check "error dialog shown" '[ -n "$dialog" ]'
geometry=$(xdotool getwindowgeometry "$panel" 2>/dev/null)
check "panel is 122x39" 'grep -q "Geometry: 122x39" <<<"$geometry"'
check "panel centred" 'grep -q "Position: 579,492" <<<"$geometry"'
check "panel has no frame" '! xprop -id "$panel" _NET_FRAME_EXTENTS | grep -q "[1-9]"'
xdotool windowactivate --sync "$dialog" key Return 2>/dev/null
wait_for_exit "$pid" 10
check "ends with 0 after the dialog" '[ $? -eq 0 ]'

# Show command 7: minimised, nothing runs, no title, until restored.
REPORT_SHOWCMD=7 "$bin/Report" 2>/dev/null &
pid=$!
sleep 0.5
id=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1)
check "minimised start makes its window" '[ -n "$id" ]'
check "title empty before the print procedure" '[ -z "$(xdotool getwindowname "$id" 2>/dev/null)" ]'
check "no dialog while minimised" '! xdotool search --onlyvisible --pid "$pid" --name "^Fehler$" >/dev/null'
wmctrl -i -a "$id"
dialog=$(wait_for_window "$pid" Fehler)
check "restoring runs the print procedure" '[ -n "$dialog" ]'
check "title Report once it runs" '[ "$(xdotool getwindowname "$id")" = Report ]'
xdotool windowactivate --sync "$dialog" key Return 2>/dev/null
wait_for_exit "$pid" 10
check "ends with 0" '[ $? -eq 0 ]'

# Show command 7, then Close from the desktop: ends with 0, nothing run.
REPORT_SHOWCMD=7 "$bin/Report" 2>/dev/null &
pid=$!
sleep 0.5
id=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1)
wmctrl -i -c "$id"
wait_for_exit "$pid" 10
check "desktop Close ends with 0" '[ $? -eq 0 ]'

# Show command 3: maximised.
REPORT_SHOWCMD=3 "$bin/Report" 2>/dev/null &
pid=$!
panel=$(wait_for_window "$pid" Report)
dialog=$(wait_for_window "$pid" Fehler)
check "maximised panel fills the screen" 'xdotool getwindowgeometry "$panel" | grep -q "Geometry: 1280x1024"'
xdotool windowactivate --sync "$dialog" key Return 2>/dev/null
wait_for_exit "$pid" 10
check "maximised run ends with 0" '[ $? -eq 0 ]'

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
