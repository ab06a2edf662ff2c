#!/usr/bin/env bash
# Time from process start to the FIRST FRAME shown, for the program and, in
# the same run, for an empty Qt Quick window built the same way (the
# toolkit's floor), on the offscreen platform with the network unreachable.
#
#   bench/startup_bench.sh [program] [empty_window] [rounds]
#
# Run it unpinned, as a user runs the program: its threads and the heap's
# arenas follow the processors it may use. It prints that count (nproc) and
# what the program logs it runs with ("threads and heap": its runtime's
# workers, the blocking pool's limit, the toolkit pool's threads and the
# heap's arena limit).
#
# Each round starts, one after the other: the program with fresh per-user
# folders (cold: no database, settings or caches), the program with the
# folders of an earlier start (warm), and the empty window. A start is timed
# from just before its process is launched to the time stamp of its log line
# "first frame shown" (ZENDRIFT_LOG turns it on), and stopped there. The
# figures are medians; the program's are also given as a ratio to the floor.
# "ready to show the window" is reported beside them: the part of the start
# after it is the window's own. The program makes the page it shows at start
# once its first frame is shown; the frame that draws that page is logged as
# "first page shown" and reported too, against the floor's first frame. When
# "first frame shown" appears (within the 10 ms the log is polled at), the
# process's resident memory (VmRSS) and thread count
# (Threads) are read from /proc/PID/status, and its minor page faults so far
# from /proc/PID/stat, and given the same way: where a fault is dear (a
# virtual machine), they are much of the start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-"$root/build/release/src/app/zendrift"}
floor=${2:-"$root/build/release/bench/empty_window/zendrift_empty_window"}
rounds=${3:-11}
[ -x "$program" ] || { echo "startup_bench: no program at $program (build it first)" >&2; exit 2; }
[ -x "$floor" ] || { echo "startup_bench: no empty window at $floor (build the benchmarks)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# No network: what the program reaches at start (the update check, the
# catalogue) fails at once instead of depending on the outside.
isolate=()
if unshare -n true 2>/dev/null; then
  isolate=(unshare -n)
  network="network unreachable (unshare -n)"
else
  network="NETWORK REACHABLE: unshare -n is not available here"
fi

# The program's own target at debug for "threads and heap", the others as
# before: a target's longest directive decides.
log_filter="warn,zendrift=debug,zendrift::=info,zendrift::window=debug"

# Seconds since the epoch of a log line's leading time stamp.
stamp_seconds() { date -u -d "${1%% *}" +%s.%6N; }

# A field of /proc/PID/status, its number only ("-" once the process is gone).
status_field() { awk -v f="$2:" '$1 == f { print $2; found = 1 } END { if (!found) print "-" }' "/proc/$1/status" 2>/dev/null || echo -; }

# The minor page faults of a process so far ("-" once it is gone): the eighth
# field after the command's name, which may hold spaces.
fault_count() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo -; return; }
  set -- ${stat##*) }
  echo "${8:--}"
}

# One start with the per-user folders under $2; prints "first ready rss
# threads faults": the times in ms ("-" for a line the program does not log),
# the resident memory in KiB, the thread count and the page faults at the
# first frame.
one_start() {
  local binary=$1 home=$2 log="$work/stderr.log"
  mkdir -p "$home"
  : >"$log"
  local launched=$EPOCHREALTIME
  env -i PATH="$PATH" HOME="$home" LANG=C.UTF-8 NO_COLOR=1 QT_QPA_PLATFORM=offscreen \
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$work" ZENDRIFT_UPDATE_URL="http://127.0.0.1:9/latest.json" \
    ZENDRIFT_LOG="$log_filter" \
    "${isolate[@]}" "$binary" 2>"$log" &
  local pid=$! line="" waited=0 rss="-" threads="-" faults="-"
  while [ -z "$line" ]; do
    line=$(grep -m1 "first frame shown" "$log" || true)
    if [ -n "$line" ]; then
      rss=$(status_field "$pid" VmRSS)
      threads=$(status_field "$pid" Threads)
      faults=$(fault_count "$pid")
    else
      if ! kill -0 "$pid" 2>/dev/null || [ "$waited" -ge 3000 ]; then
        echo "startup_bench: $binary showed no frame:" >&2
        cat "$log" >&2
        kill "$pid" 2>/dev/null || true
        exit 1
      fi
      sleep 0.01
      waited=$((waited + 1))
    fi
  done
  # The page shown at start follows the first frame: wait for it too, but
  # take the process's figures at the first frame.
  if [ "$binary" = "$program" ]; then
    waited=0
    while ! grep -q "first page shown" "$log" && kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 300 ]; do
      sleep 0.01
      waited=$((waited + 1))
    done
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ "$binary" = "$program" ]; then grep -m1 "threads and heap" "$log" >"$work/threads-and-heap" || true; fi
  local ready ready_ms="-" page page_ms="-"
  ready=$(grep -m1 "ready to show the window" "$log" || true)
  local frame_at ready_at
  frame_at=$(stamp_seconds "$line")
  if [ -n "$ready" ]; then
    ready_at=$(stamp_seconds "$ready")
    ready_ms=$(awk -v a="$ready_at" -v b="$launched" 'BEGIN { printf "%.1f", (a - b) * 1000 }')
  fi
  page=$(grep -m1 "first page shown" "$log" || true)
  if [ -n "$page" ]; then
    page_ms=$(awk -v a="$(stamp_seconds "$page")" -v b="$launched" 'BEGIN { printf "%.1f", (a - b) * 1000 }')
  fi
  # The empty window draws all it has in its first frame.
  awk -v a="$frame_at" -v b="$launched" -v r="$ready_ms" -v m="$rss" -v t="$threads" -v f="$faults" -v p="$page_ms" \
    'BEGIN { s = (a - b) * 1000; printf "%.1f %s %s %s %s %s\n", s, r, m, t, f, (p == "-" ? sprintf("%.1f", s) : p) }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { printf '%s\n' "${@:2}" | awk -v c="$1" '{ print $c }'; }

one_start "$program" "$work/warm" >/dev/null  # the warm folders' first start
one_start "$floor" "$work/floor" >/dev/null   # the floor's files into the page cache
cold=() warm=() empty=()
for i in $(seq "$rounds"); do
  cold+=("$(one_start "$program" "$work/cold-$i")")
  warm+=("$(one_start "$program" "$work/warm")")
  empty+=("$(one_start "$floor" "$work/floor")")
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
# "<median> ms = <ratio> x floor" for column $1 of a set, against the floor's.
summary() {
  local c=$1 unit=$2; shift 2
  local mine theirs
  mine=$(column "$c" "$@" | median)
  theirs=$(column "$c" "${empty[@]}" | median)
  case $unit in
    MiB) echo "$(mib "$mine") MiB = $(ratio "$mine" "$theirs") x floor" ;;
    *) echo "$mine $unit = $(ratio "$mine" "$theirs") x floor" ;;
  esac
}

echo "process start to first frame shown, medians of $rounds alternating rounds, offscreen, $network"
echo "processors: $(nproc) usable (nproc), $(getconf _NPROCESSORS_ONLN) online"
heap_line=$(cat "$work/threads-and-heap" 2>/dev/null || true)
if [ -n "$heap_line" ]; then
  echo "the program runs with: ${heap_line#*threads and heap }  (its log line \"threads and heap\")"
else
  echo "the program runs with: not logged (no \"threads and heap\" line at debug level)"
fi
echo "resident memory (VmRSS), threads and minor page faults read from /proc/PID when the first frame is shown"
echo "empty Qt Quick window (floor): $(column 1 "${empty[@]}" | median) ms, $(mib "$(column 3 "${empty[@]}" | median)") MiB, $(column 4 "${empty[@]}" | median) threads, $(column 5 "${empty[@]}" | median) page faults  (runs: $(column 1 "${empty[@]}" | tr '\n' ' '))"
for start in cold warm; do
  if [ "$start" = cold ]; then set -- "${cold[@]}"; label="program, cold (fresh folders):"; else set -- "${warm[@]}"; label="program, warm (folders kept): "; fi
  echo "$label $(summary 1 ms "$@"); \"ready to show the window\" at $(column 2 "$@" | median) ms  (runs: $(column 1 "$@" | tr '\n' ' '))"
  echo "                               memory $(summary 3 MiB "$@"), threads $(summary 4 threads "$@")  (threads: $(column 4 "$@" | tr '\n' ' '))"
  echo "                               page faults $(summary 5 faults "$@")"
  echo "                               the page shown at start drawn: $(summary 6 ms "$@")  (runs: $(column 6 "$@" | tr '\n' ' '))"
done
