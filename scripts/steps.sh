# Quiet steps, sourced by scripts/run-game.sh: each step prints one line (what it does, a
# progress figure while it runs, how long it took) and adds its whole output to a log file;
# when it fails, the line says so and the tail of its log follows.
#   step LABEL LOG KIND COMMAND...
# KIND says where the progress figure comes from:
#   none            no figure
#   build           the "[ 45%]" lines of a CMake build (or Ninja's "[12/300]")
#   assets          the asset generator: its build first (the first fifth), then its
#                   "artgen [i/N]" lines
#   apt             apt-get's status lines ("dlstatus:..." download, "pmstatus:..." install)
#   count:TEXT:N    the lines holding TEXT, out of N
# On a terminal the figure is redrawn in place; elsewhere (a log of `make run` itself) each
# quarter passed is added to the line once.

STEP_TAIL_LINES=${STEP_TAIL_LINES:-25}

# The percentage done that LOG shows for KIND, or nothing yet.
step_progress() {
  local kind=$1 log=$2
  case $kind in
    build)  # Makefiles: "[ 45%] ..."; Ninja: "[12/300] ..."
      awk '
        match($0, /^\[ *[0-9]+%\]/) { p = substr($0, 2, RLENGTH - 3) + 0 }
        match($0, /^\[[0-9]+\/[0-9]+\]/) { split(substr($0, 2, RLENGTH - 2), f, "/"); p = int(100 * f[1] / f[2]) }
        END { if (p != "") print p }' "$log"
      ;;
    assets)
      awk '
        match($0, /^\[ *[0-9]+%\]/) { b = substr($0, 2, RLENGTH - 3) + 0 }
        match($0, /^artgen \[[0-9]+\/[0-9]+\]/) {
          split(substr($0, 9, RLENGTH - 9), f, "/"); a = f[1] / f[2]; seen = 1
        }
        END { if (seen) print int(20 + 80 * a); else if (b != "") print int(b / 5) }' "$log"
      ;;
    apt)
      awk -F: '
        /^dlstatus:/ { p = $3 / 2 }
        /^pmstatus:/ { p = 50 + $3 / 2 }
        END { if (p != "") print int(p) }' "$log"
      ;;
    count:*)
      local rest=${kind#count:}
      local text=${rest%:*} total=${rest##*:}
      [ "$total" -gt 0 ] || return 0
      echo $(($(grep -c -F -- "$text" "$log" 2>/dev/null || true) * 100 / total))
      ;;
  esac
}

step() {
  local label=$1 log=$2 kind=$3
  shift 3
  local start=$SECONDS tty=false shown=0 pct status
  [ -t 1 ] && tty=true
  mkdir -p "$(dirname "$log")"
  printf '%s:' "$label"
  "$@" >>"$log" 2>&1 &
  local job=$!
  while kill -0 "$job" 2>/dev/null; do
    sleep 0.5
    [ "$kind" = none ] && continue
    pct=$(step_progress "$kind" "$log") || pct=""
    [ -n "$pct" ] || continue
    [ "$pct" -gt 100 ] && pct=100
    if $tty; then
      printf '\r%s: %3d%%' "$label" "$pct"
    elif [ $((pct / 25 * 25)) -gt "$shown" ] && [ "$pct" -lt 100 ]; then
      shown=$((pct / 25 * 25))
      printf ' %d%%' "$shown"
    fi
  done
  status=0
  wait "$job" || status=$?
  $tty && printf '\r%s:\033[K' "$label"
  if [ "$status" -eq 0 ]; then
    printf ' done (%d s)\n' $((SECONDS - start))
    return 0
  fi
  printf ' FAILED (status %d after %d s)\n' "$status" $((SECONDS - start))
  echo "The end of $log (make's directory lines left out):"
  grep -v -E "^g?make(\[[0-9]+\])?: (Entering|Leaving) directory" "$log" | tail -n "$STEP_TAIL_LINES" |
    sed 's/^/  | /'
  echo "The whole log: $log"
  return "$status"
}
