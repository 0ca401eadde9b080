# Sourced by the test scripts: `stage NAME COMMAND...` runs COMMAND and then
# prints one line with the stage's wall-clock seconds, so that a run's log
# shows where its time went. The lines also go to $QV_STAGE_LOG when set.
stage() {
  local name=$1
  shift
  local start=$EPOCHREALTIME
  local status=0
  "$@" || status=$?
  local end=$EPOCHREALTIME
  local line
  line=$(awk -v name="$name" -v s="$start" -v e="$end" -v st="$status" \
    'BEGIN { printf "stage %-36s %8.1f s%s\n", name, e - s, (st == 0 ? "" : "  FAILED") }')
  echo "$line" >&2
  if [ -n "${QV_STAGE_LOG:-}" ]; then
    echo "$line" >>"$QV_STAGE_LOG"
  fi
  return "$status"
}
