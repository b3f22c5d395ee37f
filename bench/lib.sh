# Sourced by the bench/*/run scripts: the build's Report, the order data the
# benchmarks share, and the measuring of a command against its peer.
#
# BUILD        the build folder (default: build)
# BENCH_RUNS   how many times each pair is run (default: 5)
# BENCH_DATA   folder keeping the databases between scripts (bench/run sets it)
# BENCH_SUMMARY  file that collects one table row per ratio (bench/run sets it)

export LC_ALL=C.UTF-8  # a decimal point in $EPOCHREALTIME and in awk
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=$(realpath -m "${BUILD:-build}")
report=$build/bin/Report
[ -x "$report" ] || { echo "no $report: build first (make build)" >&2; exit 1; }
runs=${BENCH_RUNS:-5}
work=$(mktemp -d)
data=${BENCH_DATA:-$work}
bench_cleanups=()
bench_cleanup() {
  local step
  for step in "${bench_cleanups[@]}"; do $step; done
  rm -rf "$work"
}
trap bench_cleanup EXIT

# Report without a display, as a caller runs it.
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$report")

# The orders as the report shows them, for the database tools to print.
sqlite_orders_query="SELECT id, customer, placed, printf('%.2f', total),
  CASE paid WHEN 1 THEN 'True' ELSE 'False' END, note, code FROM orders ORDER BY id"
pg_orders_query="SELECT id, customer, placed, to_char(total, 'FM999999990.00'),
  CASE WHEN paid THEN 'True' ELSE 'False' END, note, code FROM orders ORDER BY id"

# orders_db ROWS: prints the path of a SQLite database of ROWS orders in seven
# columns, code indexed; made on first use and kept in $data.
orders_db() {
  local file=$data/orders-$1.db
  if [ ! -f "$file" ]; then
    sqlite3 -bail "$file.part" <<SQL
CREATE TABLE orders (id INTEGER PRIMARY KEY, customer TEXT NOT NULL, placed TEXT NOT NULL,
                     total REAL NOT NULL, paid INTEGER NOT NULL, note TEXT, code INTEGER NOT NULL);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1)
INSERT INTO orders
  SELECT i, 'Müller & Söhne ' || (i % 997), date('2020-01-01', '+' || (i % 1500) || ' days'),
         (i % 100000) / 100.0, i % 2,
         CASE WHEN i % 5 = 0 THEN NULL ELSE 'Note <' || i || '> "as agreed"' END, (i * 7919) % 1000
  FROM n;
CREATE INDEX orders_by_code ON orders (code);
ANALYZE;
SQL
    mv "$file.part" "$file"
  fi
  echo "$file"
}

# orders_report FILE DATASOURCE: writes a report of all seven columns of the
# orders; DATASOURCE is the report file's "dataSource" object.
orders_report() {
  cat >"$1" <<JSON
{
  "title": "Orders",
  "dataSource": $2,
  "tables": [ { "name": "orders", "alias": "o" } ],
  "fields": [
    { "field": "o.id", "heading": "Order", "type": "number" },
    { "field": "o.customer", "heading": "Customer", "type": "string" },
    { "field": "o.placed", "heading": "Placed", "type": "date" },
    { "field": "o.total", "heading": "Total", "type": "currency" },
    { "field": "o.paid", "heading": "Paid", "type": "boolean" },
    { "field": "o.note", "heading": "Note", "type": "string" },
    { "field": "o.code", "heading": "Code", "type": "number" }
  ],
  "sort": [ { "field": "o.id" } ]
}
JSON
}

# sqlite_orders_report FILE ROWS: the report on orders_db ROWS.
sqlite_orders_report() {
  orders_report "$1" "{ \"driver\": \"QSQLITE\", \"server\": \"$(orders_db "$2")\" }"
}

# html_cells FILE: the text of each table cell of an HTML file, one to a line
# (psql writes an empty cell as a blank; the tools write a quote as &quot;,
# which HTML 3.2 lacks, Report as &#34;).
html_cells() {
  grep -o '<[Tt][Dd][^>]*>[^<]*</[Tt][Dd]>' "$1" | sed 's/<[^>]*>//g; s/^&nbsp; $//; s/&quot;/\&#34;/g'
}

# same_cells FILE_A FILE_B: ends the benchmark unless both HTML files show
# the same cells, so that both sides did the same work.
same_cells() {
  cmp -s <(html_cells "$1") <(html_cells "$2") || {
    echo "$1 and $2 show different cells" >&2
    exit 1
  }
}

# shows_orders FILE ROWS: ends the benchmark unless the HTML file shows ROWS orders.
shows_orders() {
  local cells
  cells=$(html_cells "$1" | wc -l)
  [ "$cells" -eq $(($2 * 7)) ] || {
    echo "$1 shows $cells cells, not the $2 orders" >&2
    exit 1
  }
}

# measure_once LOG OUTPUT COMMAND...: runs COMMAND with its standard output
# to OUTPUT and appends its elapsed seconds and peak KB to LOG. A failed run
# ends the benchmark; Report exits 0 on errors but shows them in a dialog
# captioned "Fehler" or "Anwendungsfehler".
measure_once() {
  local log=$1 output=$2 start end
  shift 2
  start=$EPOCHREALTIME
  if ! /usr/bin/time -f %M -o "$work/peak" "$@" >"$output" 2>"$work/stderr" ||
    grep -qi fehler "$work/stderr"; then
    echo "failed: $*" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  end=$EPOCHREALTIME
  echo "$start $end $(tail -1 "$work/peak")" | awk '{ print $2 - $1, $3 }' >>"$log"
}

# min_median: the smallest and the median of the numbers on standard input.
min_median() {
  sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                                     print v[1], m }'
}

# compare TITLE MEASURE GOAL GOAL_TEXT LABEL_A OUTPUT_A COMMAND_A... -- LABEL_B OUTPUT_B COMMAND_B...
# Runs A and B side by side $runs times and prints the min and median of each
# and of the ratio A / B within a run. MEASURE is "time" (elapsed seconds) or
# "peak" (peak memory); the goal is met when the median ratio is at most GOAL.
# MEASURE "peak-more" compares the peak memory by how many MB A needs more
# than B, the goal met when the median of that is at most GOAL.
compare() {
  local title=$1 measure=$2 goal=$3 goal_text=$4 label_a=$5 output_a=$6 label_b output_b i
  shift 6
  local command_a=() command_b=()
  while [ "$1" != -- ]; do command_a+=("$1"); shift; done
  shift
  label_b=$1 output_b=$2
  shift 2
  command_b=("$@")
  : >"$work/a"
  : >"$work/b"
  for ((i = 0; i < runs; i++)); do
    # Taking turns at going first evens out a machine that grows busier or quieter.
    if ((i % 2 == 0)); then
      measure_once "$work/a" "$output_a" "${command_a[@]}"
      measure_once "$work/b" "$output_b" "${command_b[@]}"
    else
      measure_once "$work/b" "$output_b" "${command_b[@]}"
      measure_once "$work/a" "$output_a" "${command_a[@]}"
    fi
  done
  local column=1 unit=s scale=1
  local against='$c / $(c + 2)' compared=ratio compared_format='%.2f'
  if [ "$measure" != time ]; then column=2 unit=MB scale=1024; fi
  if [ "$measure" = peak-more ]; then against='($c - $(c + 2)) / 1024' compared=more compared_format='%.1f MB'; fi
  local a b ratio
  a=$(awk -v c=$column -v s=$scale '{ print $c / s }' "$work/a" | min_median)
  b=$(awk -v c=$column -v s=$scale '{ print $c / s }' "$work/b" | min_median)
  ratio=$(paste -d ' ' "$work/a" "$work/b" | awk -v c=$column "{ print $against }" | min_median)
  awk -v title="$title" -v runs="$runs" -v la="$label_a" -v lb="$label_b" -v a="$a" -v b="$b" \
    -v r="$ratio" -v unit="$unit" -v goal="$goal" -v goal_text="$goal_text" \
    -v compared="$compared" -v cf="$compared_format" \
    -v summary="${BENCH_SUMMARY:-/dev/null}" '
  BEGIN {
    split(a, am, " "); split(b, bm, " "); split(r, rm, " ")
    verdict = rm[2] <= goal ? "met" : "missed"
    value = unit == "s" ? "%.3f" : "%.1f"
    figure = " " value " " unit
    printf "%s, %d runs\n  %-52s %12s %12s\n", title, runs, "", "min", "median"
    printf "  %-52s %12s %12s\n", la, sprintf(figure, am[1]), sprintf(figure, am[2])
    printf "  %-52s %12s %12s\n", lb, sprintf(figure, bm[1]), sprintf(figure, bm[2])
    printf "  %-52s %12s %12s     goal %s: %s\n\n", compared, sprintf(cf, rm[1]), sprintf(cf, rm[2]), goal_text, verdict
    printf "| %s | %s" figure " /" figure "; %s" figure " /" figure " | %s / %s | %s, %s |\n",
           title, la, am[1], am[2], lb, bm[1], bm[2], sprintf(cf, rm[1]), sprintf(cf, rm[2]), goal_text, verdict >>summary
  }'
}
