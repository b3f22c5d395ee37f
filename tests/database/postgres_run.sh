#!/usr/bin/env bash
# Runs the given test program against a throwaway PostgreSQL server: an empty
# database "shop" owned by a log-on user "clerk" whose password only this run
# knows. The test program makes its tables itself.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../services/postgres.sh"
pg_start
trap pg_stop EXIT
export REPORT_PG_PORT=$PG_PORT
export REPORT_PG_PASSWORD="Pw-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')"
pg_sql postgres <<SQL
CREATE ROLE clerk LOGIN PASSWORD '$REPORT_PG_PASSWORD';
CREATE DATABASE shop OWNER clerk;
SQL
"$@"
