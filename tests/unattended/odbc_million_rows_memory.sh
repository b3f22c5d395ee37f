#!/usr/bin/env bash
# A report over a million rows streams through psqlODBC as it does from
# SQLite: its peak memory stays within 30 MB of that of the same report over
# a thousand rows. MariaDB Connector/ODBC 3.1 keeps a whole result in memory
# whatever it is told, so its figures are shown, not checked. The servers
# sort the rows; a condition the engine decides row by row checks each.
# Slow (some seconds), so CI runs it, not the test suite.
# odbc_million_rows_memory.sh [BUILD]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -n "${REPORT_SERVER_PASSWORD:-}" ] || exec tests/services/servers_run.sh "$0" "$@"
report=$(realpath "${1:-build}/bin/Report")
[ -x "$report" ] || { echo "no $report: build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
limit_kb=$((30 * 1024))
export PGPASSWORD=$REPORT_SERVER_PASSWORD MYSQL_PWD=$REPORT_SERVER_PASSWORD

psql_shop() { psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$REPORT_PG_PORT" -U clerk -d shop; }
mariadb_shop() { mariadb --no-defaults -h 127.0.0.1 -P "$REPORT_MARIADB_PORT" -u clerk shop; }

# The same rows on both servers, in a table items<ROWS>.
for rows in 1000 1000000; do
  psql_shop <<SQL
CREATE TABLE items$rows (id INTEGER PRIMARY KEY, name TEXT NOT NULL, placed DATE NOT NULL, price DOUBLE PRECISION);
INSERT INTO items$rows SELECT i, 'Posten ' || (i::bigint * 7919 % $rows) || ' für <Jörg> & Co', DATE '2020-01-01' + i % 1500,
                              CASE WHEN i % 7 = 0 THEN NULL ELSE i / 100.0 END FROM generate_series(1, $rows) AS i;
SQL
  mariadb_shop <<SQL
CREATE TABLE items$rows (id INTEGER PRIMARY KEY, name VARCHAR(60) NOT NULL, placed DATE NOT NULL, price DOUBLE);
INSERT INTO items$rows SELECT seq, CONCAT('Posten ', seq * 7919 % $rows, ' für <Jörg> & Co'),
                              DATE_ADD('2020-01-01', INTERVAL seq % 1500 DAY),
                              CASE WHEN seq % 7 = 0 THEN NULL ELSE seq / 100.0 END FROM seq_1_to_$rows;
SQL
done

# measure DRIVER PORT ROWS: runs the report to HTML, checks that every row is
# there, and prints the peak resident memory in KB and the seconds taken.
measure() {
  local driver=$1 port=$2 rows=$3
  cat >"$work/items.json" <<JSON
{
  "title": "Items",
  "dataSource": { "driver": "QODBC", "server": "DRIVER={$driver};SERVER=127.0.0.1;PORT=$port;DATABASE=shop",
                  "user": "clerk" },
  "tables": [ { "name": "items$rows", "alias": "i" } ],
  "fields": [
    { "field": "i.id", "type": "number" }, { "field": "i.name", "type": "string" },
    { "field": "i.placed", "type": "date" }, { "field": "i.price", "type": "currency" }
  ],
  "sort": [ { "field": "i.name" } ],
  "selectionFormula": "UpperCase({i.name}) startswith \"POSTEN\""
}
JSON
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/time -f '%M %e' -o "$work/peak" \
    "$report" "Report[$work/items.json]" "Password[$REPORT_SERVER_PASSWORD]" "Output[toHTML]" \
    "FileName[$work/items.html]" >/dev/null 2>"$work/stderr"
  if grep -q Fehler "$work/stderr"; then cat "$work/stderr" >&2; exit 1; fi
  local shown
  shown=$(grep -c '^<TR><TD>' "$work/items.html" || true)
  [ "$shown" -eq "$rows" ] || { echo "$driver: the report shows $shown rows, not $rows" >&2; exit 1; }
  cat "$work/peak"
}

# road DRIVER PORT CHECKED: prints both peaks and the million rows' time;
# with CHECKED "yes", fails when the peak grew by more than the limit.
road() {
  local driver=$1 port=$2 checked=$3 small large seconds
  read -r small _ < <(measure "$driver" "$port" 1000)
  read -r large seconds < <(measure "$driver" "$port" 1000000)
  awk -v d="$driver" -v s="$small" -v l="$large" -v t="$seconds" -v m="$limit_kb" -v c="$checked" 'BEGIN {
    printf "%s: peak memory %.1f MB at a thousand rows, %.1f MB at a million (%+.1f MB, %s), %.1f s\n",
           d, s / 1024, l / 1024, (l - s) / 1024, c == "yes" ? "at most " m / 1024 " MB" : "not checked", t }'
  [ "$checked" != yes ] || [ $((large - small)) -le "$limit_kb" ]
}

road "PostgreSQL Unicode" "$REPORT_PG_PORT" yes
road "MariaDB Unicode" "$REPORT_MARIADB_PORT" no
