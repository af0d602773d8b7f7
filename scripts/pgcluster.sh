#!/usr/bin/env bash
# A private PostgreSQL cluster on loopback with password log-in, data outside the checkout.
#   pgcluster.sh start  [dir]   create (once) and start; prints the export line for PGTEST_* / QV_PG_*
#   pgcluster.sh stop   [dir]   stop it
#   pgcluster.sh drop   [dir]   stop it and remove its data
#   pgcluster.sh env    [dir]   print the export line of a running cluster
# Port, role and password are chosen when the cluster is created and kept in <dir>/cluster.env,
# beside the password of the read-only role <role>_reader that free SQL logs in as (made and granted
# on every start by scripts/readerrole.sh, so books made before it exist are granted too; the same
# script closes the catalog functions free SQL must not call in every book and makes the owner's book
# template <role>_template, from which the books are copied).
set -euo pipefail
PGBIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
BASE=${2:-${QV_PG_DIR:-/var/lib/qvjxc/pg}}
DATA=$BASE/data; SOCK=$BASE/sock; LOG=$BASE/server.log; ENVF=$BASE/cluster.env

as_pg() {
  if [ "$(id -u)" = 0 ]; then ( cd / && runuser -u postgres -- "$@" )
  elif [ "$(id -un)" = postgres ]; then ( cd / && "$@" )
  else ( cd / && sudo -n -u postgres -- "$@" ); fi
}
sudo_do() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo -n "$@"; fi; }

new_password() { head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20; }

free_port() {
  local p
  for p in $(seq 55432 55532); do
    if ! (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null; then echo "$p"; return; fi
  done
  echo "no free port in 55432-55532" >&2; exit 1
}

create() {
  sudo_do mkdir -p "$BASE"
  sudo_do chown postgres:postgres "$BASE"
  sudo_do chmod 755 "$BASE"
  as_pg mkdir -p "$DATA" "$SOCK"
  as_pg chmod 700 "$DATA"
  local port role pass
  port=${QV_PG_PORT:-$(free_port)}
  role=${QV_PG_USER:-qvjxc}
  pass=${QV_PG_PASSWORD:-$(new_password)}
  as_pg "$PGBIN/initdb" -D "$DATA" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth-local=peer --auth-host=scram-sha-256 >"$BASE/initdb.log" 2>&1 \
    || { cat "$BASE/initdb.log" >&2; exit 1; }
  printf 'PORT=%s\nROLE=%s\nPASS=%s\n' "$port" "$role" "$pass" | as_pg tee "$ENVF" >/dev/null
  as_pg chmod 600 "$ENVF"
}

read_env() {
  READER_PASS=
  eval "$(as_pg cat "$ENVF")"
  # a cluster made before the reader role gets its password now, kept like the owner's
  if [ -z "$READER_PASS" ]; then
    READER_PASS=${QV_PG_READER_PASSWORD:-$(new_password)}
    printf 'READER_PASS=%s\n' "$READER_PASS" | as_pg tee -a "$ENVF" >/dev/null
  fi
}

start() {
  as_pg test -f "$DATA/PG_VERSION" && as_pg test -f "$ENVF" || create
  read_env
  if ! as_pg "$PGBIN/pg_ctl" -D "$DATA" status >/dev/null 2>&1; then
    # A book of a million stock lines keeps its line tables and their indexes in some 400 MB: a
    # quarter of the machine's memory (at most 2 GB) holds them in the server's own buffers, where
    # 128 MB would read them back from the system's cache page by page on every save and report.
    local mem buffers extra=""
    mem=$(awk '/^MemTotal:/ { print int($2 / 1024) }' /proc/meminfo 2>/dev/null || echo 0)
    buffers=$(( mem / 4 ))
    [ "$buffers" -gt 2048 ] && buffers=2048
    [ "$buffers" -lt 128 ] && buffers=128
    extra="-c shared_buffers=${buffers}MB -c effective_cache_size=$(( mem / 2 > buffers ? mem / 2 : buffers ))MB"
    [ "${QV_PG_FAST:-0}" = 1 ] && extra="$extra -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    # A client that is killed or loses its machine while its statement waits (for a lock, say) would
    # keep the session and all it holds, the costing lock included, until the statement ended: the
    # server looks for the closed connection every 2 s while a statement runs, and keepalives find a
    # peer that went without a word within about a minute.
    extra="$extra -c client_connection_check_interval=2s -c tcp_keepalives_idle=30 -c tcp_keepalives_interval=10"
    extra="$extra -c tcp_keepalives_count=3"
    as_pg "$PGBIN/pg_ctl" -D "$DATA" -l "$LOG" -w -t 60 -o "-c listen_addresses=127.0.0.1 -c port=$PORT \
          -c unix_socket_directories=$SOCK -c max_connections=200 $extra" start >/dev/null \
      || { tail -n 20 "$LOG" >&2; exit 1; }
  fi
  # the application role owns the books it creates
  as_pg "$PGBIN/psql" -h "$SOCK" -p "$PORT" -U postgres -d postgres -v ON_ERROR_STOP=1 -qAt \
    -v role="$ROLE" -v pass="$PASS" <<'SQL' >/dev/null
select format('create role %I login createdb password %L', :'role', :'pass')
 where not exists (select 1 from pg_roles where rolname = :'role') \gexec
-- the maintenance databases are the owner's: the reader connects to the books alone
select format('grant connect on database %I to %I', d, :'role') from unnest(array['postgres', 'template1']) d \gexec
revoke connect, temporary on database postgres from public;
revoke connect, temporary on database template1 from public;
SQL
  # the read-only role of free SQL, granted every book of the owner
  export -f as_pg
  local out
  if ! out=$(QV_PSQL="as_pg $PGBIN/psql -h $SOCK -p $PORT -U postgres" QV_READER_PASSWORD=$READER_PASS \
             "$(dirname "$0")/readerrole.sh" "$ROLE" 2>&1); then
    echo "$out" >&2
    exit 1
  fi
  print_env
}

print_env() {
  read_env
  echo "export PGTEST_HOST=127.0.0.1 PGTEST_PORT=$PORT PGTEST_USER=$ROLE PGTEST_PASSWORD=$PASS \
PGTEST_READER_USER=${ROLE}_reader PGTEST_READER_PASSWORD=$READER_PASS"
}

stop() {
  as_pg test -f "$DATA/PG_VERSION" 2>/dev/null || return 0
  as_pg "$PGBIN/pg_ctl" -D "$DATA" -m fast -w stop >/dev/null 2>&1 || true
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  drop) stop; sudo_do rm -rf "$BASE" ;;
  env) print_env ;;
  *) echo "usage: $0 start|stop|drop|env [dir]" >&2; exit 2 ;;
esac
