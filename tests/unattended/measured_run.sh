# Runs of the million-row memory checks: source this file with the build
# folder. It sets $report, a folder $work removed at exit, and the limit of
# growth $limit_kb.
report=$(realpath "$1/bin/Report")
[ -x "$report" ] || { echo "no $report: build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
limit_kb=$((30 * 1024))

# items_report DATA_SOURCE TABLE: a report of the items table, sorted by name
# by the database, each row checked by a condition decided row by row.
items_report() {
  cat <<JSON
{
  "title": "Items",
  "dataSource": $1,
  "tables": [ { "name": "$2", "alias": "i" } ],
  "fields": [
    { "field": "i.id", "type": "number" }, { "field": "i.name", "type": "string" },
    { "field": "i.placed", "type": "date" }, { "field": "i.price", "type": "currency" }
  ],
  "sort": [ { "field": "i.name" } ],
  "selectionFormula": "UpperCase({i.name}) startswith \"POSTEN\""
}
JSON
}

# measured_run ROWS ARGUMENTS...: runs Report headless with the arguments,
# which write the HTML file $work/out.html, checks that it shows ROWS rows
# and prints the run's peak resident memory in KB and its seconds.
measured_run() {
  local rows=$1 shown
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/time -f '%M %e' -o "$work/peak" \
    "$report" "$@" "Output[toHTML]" "FileName[$work/out.html]" >/dev/null 2>"$work/stderr"
  if grep -q Fehler "$work/stderr"; then cat "$work/stderr" >&2; exit 1; fi
  shown=$(grep -c '^<TR><TD' "$work/out.html" || true)
  [ "$shown" -eq "$rows" ] || { echo "the report shows $shown rows, not $rows" >&2; exit 1; }
  cat "$work/peak"
}

# growth ROAD RUNS [unchecked]: RUNS holds the measured runs of a thousand and
# of a million rows, a line each; prints the road's figures and, unless
# unchecked, fails when the peak grew by more than $limit_kb.
growth() {
  local small large seconds
  { read -r small _; read -r large seconds; } <<<"$2"
  awk -v r="$1" -v s="$small" -v l="$large" -v t="$seconds" -v m="$limit_kb" -v c="${3:-checked}" 'BEGIN {
    printf "%s: peak memory %.1f MB at a thousand rows, %.1f MB at a million (%+.1f MB, %s), %.1f s\n",
           r, s / 1024, l / 1024, (l - s) / 1024, c == "checked" ? "at most " m / 1024 " MB" : "not checked", t }'
  [ "${3:-checked}" != checked ] || [ $((large - small)) -le "$limit_kb" ]
}
