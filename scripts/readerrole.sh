#!/usr/bin/env bash
# Makes (or repairs) the read-only role that free SQL (自定义查询, user reports) logs in as, and grants
# it every book of the owner role. Run it as a database superuser on a server whose books you made
# with your own role; the private cluster's scripts/pgcluster.sh runs it by itself.
#   readerrole.sh OWNER
# The reader is OWNER_reader: LOGIN, no superuser, no CREATEDB/CREATEROLE, member of no role (so it
# can neither signal nor end the owner's sessions; the owner is a member of it, so that dropping or
# restoring a book ends a reader's session on it), read-only by default, statement timeout 60 s,
# at most QV_READER_TEMP_LIMIT (default 256MB) of temporary files per session (a sort or a set that
# outgrows its memory; the server's setting for superusers alone, so a run cannot lift it) and at
# most QV_READER_CONNECTIONS sessions at once (default a quarter of the server's max_connections),
# so that free SQL neither fills the server's disk nor takes the log-ins the owner's programs need.
# Each book owned by OWNER runs its qv_reader_grant() (tables and views readable, the users' table
# and its views not; CONNECT on the book for the reader and the owner only); the register database
# (QV_REGISTER_DB, default master) is closed to every role but OWNER.
# What free SQL could reach through the catalog's functions is closed in every book and in the
# owner's book template OWNER_template (the books are copied from it, so new and restored books
# start closed; the owner's programs use it when it is there, else template0): the advisory locks
# that the saves, numbering and costing wait on, making or writing large objects, signalling sessions
# (ending or cancelling another reader's run, NOTIFY), and what writes the server's log or files even
# in a read-only transaction: a logical-decoding message into the WAL, a transaction id taken (its
# end is written), an exported snapshot (a file each call, kept till the transaction ends) and the
# replication slots. EXECUTE on these is per database and only a superuser changes it: it is taken
# from PUBLIC and given back to OWNER alone where the owner's programs call it (the saves take the
# advisory locks and number by the transaction id, book management ends sessions, the period close
# backs up from an exported snapshot).
# The password is QV_READER_PASSWORD when set, else a new one, which is printed: put it into
# Vostrel's properties page (只读口令), or `qvbook set qvConfig.vor Server readerpwd=...`.
# Connects with psql and the usual PGHOST/PGPORT/PGUSER/PGPASSWORD; QV_PSQL replaces the psql
# command (pgcluster.sh runs it as the postgres user over the cluster's socket).
set -euo pipefail
owner=${1:?usage: readerrole.sh OWNER}
reader=${owner}_reader
template=${owner}_template
register=${QV_REGISTER_DB:-master}
psql_cmd=${QV_PSQL:-psql}
temp_limit=${QV_READER_TEMP_LIMIT:-256MB}
connections=${QV_READER_CONNECTIONS:-}
printed=0
if [ -n "${QV_READER_PASSWORD:-}" ]; then
  pass=$QV_READER_PASSWORD
else
  pass=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
  printed=1
fi
# shellcheck disable=SC2086 # QV_PSQL is a command with its arguments
sql() { $psql_cmd -X -v ON_ERROR_STOP=1 -qAt "$@"; }

known=$(sql -d postgres -v owner="$owner" <<'SQL'
select count(*) from pg_roles where rolname = :'owner';
SQL
)
if [ "$known" != 1 ]; then
  echo "数据库服务器上没有角色 $owner (账套的所有者)" >&2
  exit 1
fi

if [ -z "$connections" ]; then
  connections=$(sql -d postgres <<'SQL'
select greatest(2, current_setting('max_connections')::int / 4);
SQL
)
fi
case $connections in
  '' | *[!0-9]*) echo "QV_READER_CONNECTIONS 须为正整数: $connections" >&2; exit 1 ;;
esac

sql -d postgres -v owner="$owner" -v reader="$reader" -v pass="$pass" -v register="$register" \
    -v temp_limit="$temp_limit" -v connections="$connections" <<'SQL' >/dev/null
select format('create role %I login password %L', :'reader', :'pass')
 where not exists (select 1 from pg_roles where rolname = :'reader') \gexec
select format('alter role %I login nosuperuser nocreatedb nocreaterole noreplication nobypassrls noinherit password %L',
              :'reader', :'pass') \gexec
select format('alter role %I set default_transaction_read_only = on', :'reader') \gexec
select format('alter role %I set statement_timeout = %L', :'reader', '60s') \gexec
select format('alter role %I set idle_in_transaction_session_timeout = %L', :'reader', '60s') \gexec
select format('alter role %I set temp_file_limit = %L', :'reader', :'temp_limit') \gexec
select format('alter role %I connection limit %s', :'reader', :'connections') \gexec
-- a member of no role: not of the owner, not of pg_signal_backend or the file-reading roles
select format('revoke %I from %I', g.rolname, :'reader')
  from pg_auth_members m
  join pg_roles g on g.oid = m.roleid
 where m.member = (select oid from pg_roles where rolname = :'reader') \gexec
-- the owner is a member of the reader (never the other way round): dropping or restoring a book may
-- then end the reader's sessions on it, as it ends the owner's own
select format('grant %I to %I', :'reader', :'owner') \gexec
select format('grant connect on database %I to %I', :'register', :'owner')
 where exists (select 1 from pg_database where datname = :'register') \gexec
select format('revoke connect, temporary on database %I from public', :'register')
 where exists (select 1 from pg_database where datname = :'register') \gexec
SQL

# The catalog's functions free SQL must not call, closed in the database (as a superuser).
close_catalog() {
  sql -d "$1" -v owner="$owner" -v reader="$reader" <<'SQL' >/dev/null
create temporary table qv_closed as
select p.oid::regprocedure as proc,
       p.proname ~ '^pg_(try_)?advisory_'
       or p.proname in ('pg_terminate_backend', 'pg_cancel_backend', 'pg_notify',
                        'txid_current', 'pg_current_xact_id', 'pg_export_snapshot') as owners
  from pg_proc p
 where p.pronamespace = 'pg_catalog'::regnamespace
   and (p.proname ~ '^pg_(try_)?advisory_'
        or p.proname ~ '^pg_(create|copy|drop)_(logical_|physical_)?replication_slot$'
        or p.proname ~ '^pg_logical_slot_(get|peek)_(binary_)?changes$'
        or p.proname in ('pg_terminate_backend', 'pg_cancel_backend', 'pg_notify',
                         'lo_create', 'lo_creat', 'lo_import', 'lo_from_bytea', 'lo_open', 'lowrite', 'lo_put',
                         'lo_truncate', 'lo_truncate64', 'lo_unlink', 'lo_export',
                         'pg_logical_emit_message', 'txid_current', 'pg_current_xact_id', 'pg_export_snapshot',
                         'pg_replication_slot_advance'));
select format('revoke execute on function %s from public, %I', proc, :'reader') from qv_closed \gexec
select format('grant execute on function %s to %I', proc, :'owner') from qv_closed where owners \gexec
SQL
}

# The owner's book template: a database as the books are made (UTF8, ICU zh; CBookTemplate makes
# them the same way), the catalog closed, nobody connected, copied by the owner for every new book.
tpl_state=$(sql -d postgres -v template="$template" <<'SQL'
select case when datistemplate then 'template' else 'taken' end from pg_database where datname = :'template';
SQL
)
if [ "$tpl_state" = taken ]; then
  echo "数据库 $template 已存在且不是账套模板, 不作改动: 新账套将缺少对只读查询角色关闭的函数限制" >&2
else
  if [ -z "$tpl_state" ]; then
    sql -d postgres -v template="$template" -v owner="$owner" <<'SQL' >/dev/null
select format('create database %I owner %I template template0 encoding %L locale %L locale_provider icu icu_locale %L',
              :'template', :'owner', 'UTF8', 'C.UTF-8', 'zh') \gexec
SQL
  else
    sql -d postgres -v template="$template" <<'SQL' >/dev/null
select format('alter database %I allow_connections true', :'template') \gexec
SQL
  fi
  close_catalog "$template"
  sql -d postgres -v template="$template" -v owner="$owner" <<'SQL' >/dev/null
select format('revoke connect, temporary on database %I from public', :'template') \gexec
select format('alter database %I owner to %I', :'template', :'owner') \gexec
select format('alter database %I is_template true allow_connections false', :'template') \gexec
SQL
fi

granted=0
grant_script=$(dirname "$0")/../db/book/190_reader_role.sql
while IFS= read -r db; do
  [ -n "$db" ] || continue
  kind=$(sql -d "$db" <<'SQL'
select case when to_regclass('lsztxx') is null then 'other'
            when to_regprocedure('qv_reader_grant()') is null then 'older' else 'book' end;
SQL
)
  if [ "$kind" = other ]; then
    echo "$db: 不是账套, 跳过" >&2
    continue
  fi
  if [ "$kind" = older ]; then
    # a book made before the grant function: it gets it, owned by its owner as the book scripts make it
    { printf 'set role %s;\n' "\"$owner\""; cat "$grant_script"; printf 'reset role;\n'; } | sql -d "$db" >/dev/null
  fi
  close_catalog "$db"
  result=$(sql -d "$db" <<'SQL'
select case when qv_reader_grant() then 'granted' else 'missing' end;
SQL
)
  if [ "$result" != granted ]; then
    echo "$db: 授权失败 ($result)" >&2
    exit 1
  fi
  granted=$((granted + 1))
done < <(sql -d postgres -v owner="$owner" -v register="$register" -v template="$template" <<'SQL'
select datname from pg_database
 where datdba = (select oid from pg_roles where rolname = :'owner')
   and datallowconn and not datistemplate and datname not in (:'register', :'template')
 order by datname;
SQL
)

echo "只读查询角色 $reader 已就绪, $granted 个账套已授权。" >&2
if [ "$printed" = 1 ]; then
  echo "口令 (填入应用服务器属性页的 只读口令): $pass" >&2
fi
