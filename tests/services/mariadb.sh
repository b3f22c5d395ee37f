# A throwaway MariaDB server for tests, on 127.0.0.1 and a free port, with a
# socket of its own and password log-on over TCP. Source this file.

# mariadb_start: up to three tries, each on a port of its own: the free port
# found may be taken by another process before the server binds it.
mariadb_start() {
  local try
  for try in 1 2 3; do
    mariadb_try_start && return 0
    mariadb_stop
  done
  return 1
}

mariadb_try_start() {
  MARIADB_DIR=$(mktemp -d)
  chown mysql "$MARIADB_DIR"
  MARIADB_PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  MARIADB_SOCKET=$MARIADB_DIR/server.sock
  mariadb-install-db --no-defaults --user=mysql --datadir="$MARIADB_DIR/data" --skip-test-db \
    --auth-root-authentication-method=socket >"$MARIADB_DIR/install.log" 2>&1
  runuser -u mysql -- /usr/sbin/mariadbd --no-defaults --datadir="$MARIADB_DIR/data" --socket="$MARIADB_SOCKET" \
    --port="$MARIADB_PORT" --bind-address=127.0.0.1 --skip-name-resolve --pid-file="$MARIADB_DIR/server.pid" \
    --log-error="$MARIADB_DIR/server.log" --innodb-flush-log-at-trx-commit=0 </dev/null >/dev/null 2>&1 &
  MARIADB_PID=$!
  # The server takes some seconds to come up, more on a busy machine; it
  # answers a ping once it takes log-ons.
  for _ in $(seq 600); do
    mariadb-admin --no-defaults --socket="$MARIADB_SOCKET" -u root ping >/dev/null 2>&1 && return 0
    kill -0 "$MARIADB_PID" 2>/dev/null || break
    sleep 0.1
  done
  cat "$MARIADB_DIR/server.log" >&2
  return 1
}

# mariadb_sql [DATABASE]: runs the SQL on standard input as the server's root.
mariadb_sql() {
  mariadb --no-defaults --socket="$MARIADB_SOCKET" -u root --default-character-set=utf8mb4 "$@"
}

mariadb_stop() {
  [ -n "${MARIADB_DIR:-}" ] || return 0
  mariadb-admin --no-defaults --socket="$MARIADB_SOCKET" -u root shutdown >/dev/null 2>&1 || true
  wait "$MARIADB_PID" 2>/dev/null || true
  rm -rf "$MARIADB_DIR"
}
