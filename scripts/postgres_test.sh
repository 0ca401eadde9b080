#!/usr/bin/env bash
# The PostgreSQL extension's tests against a real server: builds the
# extension in a gcc-release build directory, installs it into the
# server's directories, starts a PostgreSQL 15 cluster of its own in a
# scratch directory (an unprivileged user, a Unix socket there, no TCP),
# runs the regression suite with pg_regress (make installcheck) and stops
# and removes the cluster on every exit.
# Usage: scripts/postgres_test.sh [BUILD_DIR]   (default build/gcc-release)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build/gcc-release}

bash scripts/deps.sh test
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset gcc-release
fi
# shellcheck source=scripts/postgres_cluster.sh
. scripts/postgres_cluster.sh
qv_install_extension "$build"
qv_cluster_start
scratch=$qv_scratch

# Every day 1900-2100 as the command line converts it, for every_day.sql.
first=1900-01-01
last=2100-12-31
/usr/bin/python3 - "$first" "$last" >"$scratch/days.txt" <<'PY'
import datetime, sys
day = datetime.date.fromisoformat(sys.argv[1])
last = datetime.date.fromisoformat(sys.argv[2])
while day <= last:
    print(f"{day.day}/{day.month}/{day.year}")
    day += datetime.timedelta(days=1)
PY
"$build/src/app/quorvantel" --format csv - <"$scratch/days.txt" >"$scratch/every_day.csv"
chmod 644 "$scratch/every_day.csv"

log=$scratch/installcheck.log
status=0
QV_EVERY_DAY_CSV=$scratch/every_day.csv \
  QV_EVERY_DAY_COUNT=$(wc -l <"$scratch/days.txt") \
  make -C "$build/src/postgres/pgxs" -f "$root/src/postgres/Makefile" \
  VPATH="$root/src/postgres" PG_CONFIG="$qv_pg_bin/pg_config" with_llvm=no \
  installcheck >"$log" 2>&1 || status=$?
cat "$log"
if [ "$status" -ne 0 ] && [ -f "$build/src/postgres/pgxs/regression.diffs" ]; then
  cat "$build/src/postgres/pgxs/regression.diffs"
fi
passed=$(grep -cE "\.\.\. ok" "$log" || true)
failed=$(grep -cE "\.\.\. FAILED" "$log" || true)
if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
echo "postgres tests: $passed passed, $failed failed"
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ]
