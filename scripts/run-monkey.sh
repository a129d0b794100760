#!/usr/bin/env bash
# The monkey's long run: every screen for many seeds (docs/robustness.md).
#   scripts/run-monkey.sh [BUILD_DIR] [SEEDS] [ACTIONS] [FIRST_SEED]
# Defaults: build, 200 seeds a screen, 300 actions a run, seeds from 1000 (the CI run takes
# 1..5). The screens run in parallel, one process each; the scripts and traces of failing runs
# are kept in BUILD_DIR/monkey. Exits non-zero when a run failed.
set -euo pipefail
build=${1:-build}
seeds=${2:-200}
actions=${3:-300}
first=${4:-1000}
program="$build/tests/e2e/e2e_tests"
[ -x "$program" ] || { echo "no $program: build the e2e_tests target" >&2; exit 1; }
log="$build/monkey-long"
mkdir -p "$log"
screens=$("$program" --gtest_list_tests --gtest_filter='Screens/Monkey.*' |
  sed -n 's|^  [A-Za-z]*/\([a-z_]*\).*|\1|p')
start=$(date +%s)
pids=()
for screen in $screens; do
  STABLESTYLE_MONKEY_SEEDS=$seeds STABLESTYLE_MONKEY_ACTIONS=$actions \
  STABLESTYLE_MONKEY_FIRST=$first \
    "$program" --gtest_filter="Screens/Monkey.*/$screen" >"$log/$screen.txt" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
grep -h "seeds," "$log"/*.txt
grep -h "monkey script kept" "$log"/*.txt || true
echo "$(($(date +%s) - start)) s; $([ $status = 0 ] && echo "every run passed" || echo "FAILED runs")"
exit $status
