#!/usr/bin/env bash
# Prints how many compilers (or tests) to run at once: one a core, but no more than the
# available memory holds at MIB_PER_JOB each (default 1536 MiB: a unit that includes the JSON
# header peaks near 1 GiB, more under the sanitizers), and at least one.
#   scripts/build-jobs.sh [MIB_PER_JOB]
set -euo pipefail
per_job=${1:-1536}
cores=$(nproc 2>/dev/null || echo 1)
available_kib=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)
# A memory limit of the control group counts too (containers see the host's MemAvailable).
if [ -r /sys/fs/cgroup/memory.max ] && [ -r /sys/fs/cgroup/memory.current ]; then
  limit=$(cat /sys/fs/cgroup/memory.max)
  if [ "$limit" != max ]; then
    room_kib=$(( (limit - $(cat /sys/fs/cgroup/memory.current)) / 1024 ))
    if [ -z "$available_kib" ] || [ "$room_kib" -lt "$available_kib" ]; then
      available_kib=$room_kib
    fi
  fi
fi
jobs=$cores
if [ -n "$available_kib" ]; then
  by_memory=$((available_kib / 1024 / per_job))
  [ "$by_memory" -lt "$jobs" ] && jobs=$by_memory
fi
[ "$jobs" -lt 1 ] && jobs=1
echo "$jobs"
