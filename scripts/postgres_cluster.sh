# Sourced by the extension's test and benchmark: a PostgreSQL 15 cluster of
# their own in a scratch directory, run by an unprivileged user (the server
# refuses root), reached on a Unix socket there only, and stopped and
# removed on every exit. After qv_cluster_start: PGHOST, PGPORT and PGUSER
# name it, $qv_scratch is the scratch directory (the server user owns it).
qv_pg_bin=/usr/lib/postgresql/15/bin

qv_as_owner() { "$@"; }

qv_cluster_stop() {
  if [ -n "${qv_scratch:-}" ] && [ -d "$qv_scratch" ]; then
    if [ -f "$qv_scratch/data/postmaster.pid" ]; then
      qv_as_owner "$qv_pg_bin/pg_ctl" -D "$qv_scratch/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$qv_scratch"
  fi
}

qv_cluster_start() {
  qv_scratch=$(mktemp -d /tmp/qv-postgres.XXXXXX)
  trap qv_cluster_stop EXIT
  local owner
  owner=$(id -un)
  if [ "$(id -u)" -eq 0 ]; then
    owner=qvtest
    id -u "$owner" >/dev/null 2>&1 ||
      useradd --system --no-create-home --shell /usr/sbin/nologin "$owner"
    qv_as_owner() { runuser -u qvtest -- "$@"; }
  fi
  chown "$owner" "$qv_scratch"
  chmod 755 "$qv_scratch"
  qv_as_owner "$qv_pg_bin/initdb" -D "$qv_scratch/data" -U postgres --no-sync -A trust >/dev/null
  # Enough workers for the parallel queries on any number of cores.
  cat >>"$qv_scratch/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$qv_scratch'
max_worker_processes = 8
max_parallel_workers = 8
fsync = off
CONF
  qv_as_owner "$qv_pg_bin/pg_ctl" -D "$qv_scratch/data" -l "$qv_scratch/server.log" -w -t 120 \
    start >/dev/null
  export PGHOST=$qv_scratch PGPORT=5432 PGUSER=postgres
}

# Builds the extension in the build directory $1 and installs it into the
# server's directories.
qv_install_extension() {
  cmake "$1" -DQV_BUILD_POSTGRES=ON >/dev/null
  cmake --build "$1" --target quorvantel qv_postgres_module
  cmake --build "$1" --target postgres-install >/dev/null
}
