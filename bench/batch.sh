#!/usr/bin/env bash
# Whole-batch benchmark: builds Release, runs sudoku-batch unattended on a fixed control file
# several times and prints the medians of puzzles per second, cycles and solves per puzzle and
# peak memory; times the peer generator qqwing in the same run when it is installed.
#
#   bench/batch.sh [repetitions]        (default 5; BUILD_DIR overrides build-release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-release}
reps=${1:-5}
total=200

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSUDOKU_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target sudoku-batch sudoku_batch_stats >/dev/null
exe=$build/sudoku-batch
stats=$build/bench/sudoku_batch_stats

if ! command -v qqwing >/dev/null && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq qqwing >/dev/null 2>&1 ||
    { apt-get update -qq >/dev/null 2>&1 && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq qqwing >/dev/null 2>&1; } || true
fi
have_qqwing=0
command -v qqwing >/dev/null && have_qqwing=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

control() {  # control.txt for a batch of $1 puzzles
  printf '%s\r\n' sud note " $1 " note ' 1 ' note ' 25 ' note ' 34 ' note sud note ' 0 ' note \
    ' 1000 ' note ' 0 ' note
}

# Runs one batch of $1 puzzles in a fresh directory; prints "seconds peak-KiB".
run_batch() {
  local dir=$work/run-$RANDOM$RANDOM
  mkdir -p "$dir"
  control "$1" >"$dir/control.txt"
  (cd "$dir" && /usr/bin/time -f '%e %M' -o "$dir/time" "$exe" </dev/null >/dev/null)
  cat "$dir/time"
  rm -rf "$dir"
}

# Runs the same batch on a pseudo-terminal, a key arriving now and then for the closing waits.
run_batch_pty() {
  local dir=$work/pty-$RANDOM$RANDOM
  mkdir -p "$dir"
  control "$1" >"$dir/control.txt"
  local start end
  start=$(date +%s.%N)
  (cd "$dir" && (while sleep 0.05; do printf x; done) | TERM=xterm script -qfec "$exe" /dev/null >/dev/null) || true
  end=$(date +%s.%N)
  echo "$start $end" | awk '{printf "%.2f\n", $2 - $1}'
  rm -rf "$dir"
}

run_qqwing() {
  local start end
  start=$(date +%s.%N)
  qqwing --generate "$total" --difficulty easy --one-line >/dev/null
  end=$(date +%s.%N)
  echo "$start $end" | awk '{printf "%.3f\n", $2 - $1}'
}

median() { sort -g | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

ours=() rss=() peer=()
for ((i = 1; i <= reps; i++)); do
  read -r seconds kib < <(run_batch "$total")
  ours+=("$seconds") rss+=("$kib")
  if [ "$have_qqwing" = 1 ]; then peer+=("$(run_qqwing)"); fi
done

ours_s=$(printf '%s\n' "${ours[@]}" | median)
rss_k=$(printf '%s\n' "${rss[@]}" | median)
rate=$(awk -v n="$total" -v s="$ours_s" 'BEGIN {printf "%.1f", n / s}')

dir=$work/stats
mkdir -p "$dir"
control "$total" >"$dir/control.txt"
counts=$(cd "$dir" && "$stats" </dev/null 2>&1 >/dev/null | tail -n 1)
read -r _ accepted _ cycles _ solves _ passes <<<"$counts"

echo "batch of $total puzzles (maxGivens 25, targetGivens 34), median of $reps runs"
echo "  seconds                      $ours_s"
echo "  accepted puzzles per second  $rate"
awk -v a="$accepted" -v c="$cycles" -v s="$solves" -v p="$passes" \
  'BEGIN {printf "  cycles per accepted puzzle   %.2f\n  solves per accepted puzzle   %.1f\n  counted passes per puzzle    %.1f\n", c / a, s / a, p / a}'
awk -v k="$rss_k" 'BEGIN {printf "  peak RSS                     %.2f MiB\n", k / 1024}'

if [ "$have_qqwing" = 1 ]; then
  peer_s=$(printf '%s\n' "${peer[@]}" | median)
  awk -v n="$total" -v o="$ours_s" -v p="$peer_s" \
    'BEGIN {printf "  qqwing puzzles per second    %.1f\n  ours / qqwing                %.2f\n", n / p, (n / o) / (n / p)}'
else
  echo "  qqwing                       not installed"
fi

read -r big_s _ < <(run_batch 1000)
awk -v b="$big_s" -v s="$ours_s" 'BEGIN {printf "  runTotal 1000 / runTotal 200 %.2f (seconds %s)\n", b / s, b}'

if command -v script >/dev/null; then
  pty_s=$(run_batch_pty "$total")
  awk -v t="$pty_s" -v s="$ours_s" 'BEGIN {printf "  pseudo-terminal / unattended %.3f (seconds %s)\n", t / s, t}'
fi
