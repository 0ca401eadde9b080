#!/usr/bin/env bash
# Builds the libFuzzer targets (Clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for a fixed time from its
# committed seed corpus, all at once, then prints the executions per target.
# New inputs a run finds go to a scratch corpus, never into fuzz/corpus/;
# an input that breaks a target is kept and named in the output.
# Usage: scripts/fuzz.sh [seconds per target]   (default 60)
# QV_FUZZ_BUILD_DIR overrides the build directory (default build/clang-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build_dir=${QV_FUZZ_BUILD_DIR:-build/clang-fuzz}

if [ "$build_dir" = build/clang-fuzz ]; then
  cmake --preset clang-fuzz >/dev/null
else
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O2 -g" -DQV_FUZZ=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF >/dev/null
fi

targets=()
for source in fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]}"

work=$(mktemp -d "${TMPDIR:-/tmp}/qv-fuzz-run-XXXXXX")
echo "Fuzzing ${#targets[@]} targets for ${seconds} s each; work directory $work"

# The snapshot reader must see whole snapshot files (16,391 bytes); the
# batch form's memory bound shows only with inputs of many lines (1 MiB of
# far dates outgrows 64 MB when a buffer grows with the input). The engine
# reads 12 bytes: three floats.
max_len_of() {
  case "$1" in
    fuzz_snapshot) echo 20000 ;;
    fuzz_scripting_lines) echo 1048576 ;;
    fuzz_engine) echo 12 ;;
    *) echo 4096 ;;
  esac
}

# The snapshot target writes, reads and removes a file for each input: on a
# file system in memory where there is one, as a journalled disk spends
# most of the time on it.
scratch_of() {
  if [ "$1" = fuzz_snapshot ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    echo /dev/shm
  else
    echo "${TMPDIR:-/tmp}"
  fi
}

pids=()
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  mkdir -p "$work/$name/corpus" "$work/$name/crashes"
  cp fuzz/corpus/"$name"/* "$work/$name/corpus/" 2>/dev/null || true
  # -timeout: an input that runs longer than this is a hang and a failure.
  TMPDIR=$(scratch_of "$target") ASAN_OPTIONS=${ASAN_OPTIONS:-} UBSAN_OPTIONS=print_stacktrace=1 \
    "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -max_len="$(max_len_of "$target")" -print_final_stats=1 \
      -artifact_prefix="$work/$name/crashes/" "$work/$name/corpus" \
      >"$work/$name/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  name=${target#fuzz_}
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name/log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    printf '%-24s %12s executions  %8s per second  clean\n' "$target" "${runs:-?}" "${rate:-?}"
  else
    failed=1
    printf '%-24s %12s executions  FAILED (status %s)\n' "$target" "${runs:-?}" "$status"
    grep -E 'property broken|ERROR|runtime error|Test unit written' "$work/$name/log" | head -n 5 || true
    echo "  log: $work/$name/log"
  fi
done

if [ "$failed" -ne 0 ]; then
  echo "Fuzzing found failures; inputs and logs kept in $work" >&2
  exit 1
fi
rm -rf "$work"
