#!/usr/bin/env bash
# The extension's speed against PostgreSQL's own date formatting, in one
# run: hegira(d) and to_char(d, 'YYYY-MM-DD') over the same ten million
# rows, serial and with parallel workers, on a cluster of its own
# (scripts/postgres_cluster.sh). Prints each query's best time of three and
# the ratio hegira / to_char.
# Usage: bench/postgres_speed.sh [BUILD_DIR] [WORKERS]   (build/gcc-release, 4)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/gcc-release}
workers=${2:-4}

# shellcheck source=scripts/postgres_cluster.sh
. scripts/postgres_cluster.sh
qv_install_extension "$build" >/dev/null
qv_cluster_start

sql() { psql -X -q -v ON_ERROR_STOP=1 -d postgres "$@"; }
sql <<'SQL'
CREATE EXTENSION quorvantel;
CREATE UNLOGGED TABLE t AS
  SELECT DATE '1500-01-01' + (i % 500000)::int AS d FROM generate_series(1, 10000000) AS i;
VACUUM ANALYZE t;
SQL

# The best of three runs of a query, in milliseconds, from EXPLAIN ANALYZE.
best_ms() {
  local settings=$1 query=$2 best="" ms
  for _ in 1 2 3; do
    ms=$(sql -At -c "$settings" -c "EXPLAIN (ANALYZE, FORMAT JSON) $query" |
      /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)[0]["Execution Time"])')
    if [ -z "$best" ] || /usr/bin/python3 -c "import sys; sys.exit(not $ms < $best)"; then best=$ms; fi
  done
  echo "$best"
}

serial="SET max_parallel_workers_per_gather = 0"
parallel="SET max_parallel_workers_per_gather = $workers; SET parallel_setup_cost = 0; SET parallel_tuple_cost = 0"
hegira="SELECT count(*), sum((hegira(d)).day) FROM t"
to_char="SELECT count(*), sum(length(to_char(d, 'YYYY-MM-DD'))) FROM t"
baseline="SELECT count(*), sum(extract(day FROM d)) FROM t"

printf '%-10s %12s %12s %12s %8s\n' run "scan (ms)" "to_char" "hegira" ratio
for run in serial parallel; do
  settings=${!run}
  base_ms=$(best_ms "$settings" "$baseline")
  char_ms=$(best_ms "$settings" "$to_char")
  hegira_ms=$(best_ms "$settings" "$hegira")
  /usr/bin/python3 -c "print(f'%-10s %12.0f %12.0f %12.0f %8.2f' % ('$run', $base_ms, $char_ms, $hegira_ms, $hegira_ms / $char_ms))"
done
