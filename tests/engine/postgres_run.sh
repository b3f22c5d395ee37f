#!/usr/bin/env bash
# Runs the engine's PostgreSQL tests against a throwaway server holding the
# shop, with a log-on user "clerk" whose password only the test knows.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../services/postgres.sh"
pg_start
trap pg_stop EXIT
export REPORT_PG_SERVER="127.0.0.1:$PG_PORT"
export REPORT_PG_PASSWORD=$(head -c 12 /dev/urandom | base64 | tr -d '/+=').x
pg_sql postgres <<SQL
CREATE ROLE clerk LOGIN PASSWORD '$REPORT_PG_PASSWORD';
CREATE DATABASE shop OWNER clerk;
SQL
PGPASSWORD="$REPORT_PG_PASSWORD" psql -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$PG_PORT" -U clerk -d shop <<'SQL'
CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT, city TEXT);
CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER, placed DATE, total NUMERIC(10, 2), paid BOOLEAN);
CREATE TABLE items (order_id INTEGER, line INTEGER, product TEXT, quantity INTEGER);
INSERT INTO customers VALUES (1, 'Anna <Admin>', 'Berlin'), (2, 'Bob & "Sons"', 'Köln'), (3, 'Zoë', 'Zürich');
INSERT INTO orders VALUES
  (10, 1, '2024-01-05', 12.5, true), (11, 2, '2024-02-10', 99.95, false), (12, 1, '2024-03-15', 250, true),
  (13, 3, '2023-12-31', 7.25, false), (14, 2, '2024-04-01', 40, true);
INSERT INTO items VALUES (10, 1, 'Tea', 2), (10, 2, 'Cup', 1), (11, 1, 'Kettle <XL>', 1), (12, 1, 'Tea', 20),
  (14, 1, 'Milk & Honey', 4), (14, 2, 'Cup', 3);
SQL
"$@"
