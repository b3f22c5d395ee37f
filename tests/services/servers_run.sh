#!/usr/bin/env bash
# Runs the given command against a throwaway PostgreSQL and a throwaway
# MariaDB server, each with an empty database "shop" that a log-on user
# "clerk" may change, whose password only this run knows. The command makes
# its tables itself; it finds the servers by REPORT_PG_PORT and
# REPORT_MARIADB_PORT and the password in REPORT_SERVER_PASSWORD.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/postgres.sh"
source "$here/mariadb.sh"
stop() {
  pg_stop
  mariadb_stop
}
pg_start
trap stop EXIT
mariadb_start
export REPORT_PG_PORT=$PG_PORT REPORT_MARIADB_PORT=$MARIADB_PORT
export REPORT_SERVER_PASSWORD="Pw-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')"
pg_sql postgres <<SQL
CREATE ROLE clerk LOGIN PASSWORD '$REPORT_SERVER_PASSWORD';
CREATE DATABASE shop OWNER clerk;
SQL
mariadb_sql <<SQL
CREATE USER clerk@'127.0.0.1' IDENTIFIED BY '$REPORT_SERVER_PASSWORD';
CREATE DATABASE shop CHARACTER SET utf8mb4;
GRANT ALL ON shop.* TO clerk@'127.0.0.1';
SQL
"$@"
