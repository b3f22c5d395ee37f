#!/usr/bin/env bash
# A report over a million rows streams: its peak memory stays within 30 MB of
# that of the same report over a thousand rows. Every row is sorted by the
# database and checked by a condition the engine decides row by row. Slow
# (some seconds), so CI runs it, not the test suite.
# million_rows_memory.sh [BUILD]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/unattended/measured_run.sh "${1:-build}"

# peak_kb ROWS: makes the database and the report, runs it to HTML, checks
# that every row is there, and prints the peak resident memory in KB.
peak_kb() {
  local rows=$1 db="$work/items-$1.db"
  sqlite3 -bail "$db" <<SQL
CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL, placed TEXT NOT NULL, price REAL);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
INSERT INTO items SELECT i, 'Posten ' || (i * 7919 % $rows) || ' für <Jörg> & Co', date('2020-01-01', '+' || (i % 1500) || ' days'),
                         CASE WHEN i % 7 = 0 THEN NULL ELSE i / 100.0 END FROM n;
SQL
  items_report "{ \"driver\": \"QSQLITE\", \"server\": \"$db\" }" items >"$work/items-$rows.json"
  measured_run "$rows" "Report[$work/items-$rows.json]" | cut -d' ' -f1
}

small=$(peak_kb 1000)
large=$(peak_kb 1000000)
growth=$((large - small))
awk -v s="$small" -v l="$large" -v m="$limit_kb" 'BEGIN {
  printf "peak memory: %.1f MB at a thousand rows, %.1f MB at a million (%+.1f MB, at most %d MB)\n",
         s / 1024, l / 1024, (l - s) / 1024, m / 1024 }'
[ "$growth" -le "$limit_kb" ]
