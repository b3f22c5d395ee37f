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
source tests/unattended/measured_run.sh "${1:-build}"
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

# measure DRIVER PORT: the report's peak memory in KB and its seconds, for a
# thousand rows and for a million.
measure() {
  local rows
  for rows in 1000 1000000; do
    items_report "{ \"driver\": \"QODBC\", \"user\": \"clerk\",
                    \"server\": \"DRIVER={$1};SERVER=127.0.0.1;PORT=$2;DATABASE=shop\" }" "items$rows" \
      >"$work/items.json"
    measured_run "$rows" "Report[$work/items.json]" "Password[$REPORT_SERVER_PASSWORD]"
  done
}

failed=0
runs=$(measure "PostgreSQL Unicode" "$REPORT_PG_PORT")
growth psqlODBC "$runs" || failed=1
runs=$(measure "MariaDB Unicode" "$REPORT_MARIADB_PORT")
growth "MariaDB's driver" "$runs" unchecked
exit "$failed"
