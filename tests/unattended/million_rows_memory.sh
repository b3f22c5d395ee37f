#!/usr/bin/env bash
# A report over a million rows streams, from SQLite directly and through the
# SQLite ODBC driver: its peak memory stays within 30 MB of that of the same
# report over a thousand rows. Every row is sorted by the database and
# checked by a condition the engine decides row by row. Slow (some seconds),
# so CI runs it, not the test suite.
# million_rows_memory.sh [BUILD]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/unattended/measured_run.sh "${1:-build}"

# items_db ROWS: makes the database of ROWS items.
items_db() {
  sqlite3 -bail "$work/items-$1.db" <<SQL
CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL, placed TEXT NOT NULL, price REAL);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1)
INSERT INTO items SELECT i, 'Posten ' || (i * 7919 % $1) || ' für <Jörg> & Co', date('2020-01-01', '+' || (i % 1500) || ' days'),
                         CASE WHEN i % 7 = 0 THEN NULL ELSE i / 100.0 END FROM n;
SQL
}

# measure DRIVER SERVER: the report's peak memory in KB and its seconds, for
# a thousand rows and for a million; @DB@ in SERVER stands for the database.
measure() {
  local rows
  for rows in 1000 1000000; do
    items_report "{ \"driver\": \"$1\", \"server\": \"${2//@DB@/$work/items-$rows.db}\" }" items >"$work/items.json"
    measured_run "$rows" "Report[$work/items.json]"
  done
}

items_db 1000
items_db 1000000
failed=0
runs=$(measure QSQLITE @DB@)
growth QSQLITE "$runs" || failed=1
runs=$(measure QODBC "DRIVER=SQLite3;DATABASE=@DB@")
growth "SQLite ODBC driver" "$runs" || failed=1
exit "$failed"
