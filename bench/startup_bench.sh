#!/usr/bin/env bash
# Time from process start to "ready to show the window" (its elapsed_ms), on
# the offscreen platform, as the median of several runs: with an empty cache
# (fresh per-user folders each run) and with a warm one (the folders of a
# first run kept: database, settings folder, caches).
#
#   bench/startup_bench.sh [program] [runs]
#
# The program defaults to the Release build of scripts/run. Each run is
# stopped once the line is logged: only the start-up is measured.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-"$root/build/release/src/app/zendrift"}
runs=${2:-11}
[ -x "$program" ] || { echo "startup_bench: no program at $program (build it first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the elapsed_ms of one start with the per-user folders under $1.
one_start() {
  local home=$1 log="$work/stderr.log"
  mkdir -p "$home"
  : >"$log"
  env -i PATH="$PATH" HOME="$home" LANG=C.UTF-8 NO_COLOR=1 QT_QPA_PLATFORM=offscreen \
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$work" ZENDRIFT_UPDATE_URL="http://127.0.0.1:9/latest.json" \
    "$program" 2>"$log" &
  local pid=$! line="" waited=0
  while [ -z "$line" ]; do
    line=$(grep -m1 "ready to show the window" "$log" || true)
    if [ -z "$line" ]; then
      if ! kill -0 "$pid" 2>/dev/null || [ "$waited" -ge 600 ]; then
        echo "startup_bench: the program did not reach the window:" >&2
        cat "$log" >&2
        kill "$pid" 2>/dev/null || true
        exit 1
      fi
      sleep 0.05
      waited=$((waited + 1))
    fi
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$line" | sed -n 's/.*elapsed_ms=\([0-9]*\).*/\1/p'
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

empty=()
for i in $(seq "$runs"); do empty+=("$(one_start "$work/empty-$i")")
done
one_start "$work/warm" >/dev/null  # fills the folders once
warm=()
for i in $(seq "$runs"); do warm+=("$(one_start "$work/warm")")
done

echo "startup to \"ready to show the window\", $runs runs each, offscreen"
echo "empty cache: median $(printf '%s\n' "${empty[@]}" | median) ms  (runs: ${empty[*]})"
echo "warm cache:  median $(printf '%s\n' "${warm[@]}" | median) ms  (runs: ${warm[*]})"
