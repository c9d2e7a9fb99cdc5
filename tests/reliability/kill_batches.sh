#!/usr/bin/env bash
# Kills batches with SIGKILL at random moments over the whole length of a batch and checks after
# every kill that the files a user keeps are whole; every third batch is started again and killed
# once more. Then a last start in the same directory must resume the batch and run it to a valid
# end. Every file that held puzzles or the user's grid before a start, an earlier run's or a
# killed one's, must still be there after it, in its place or in earlier/, byte for byte.
#
#   kill_batches.sh SUDOKU-BATCH CHECK-BATCH-DIR [KILLS]     (default 12)
#
# Batches are made until KILLS kills have met a running program; a kill that comes after the
# program ended on its own is checked as well but not counted.
#
# The batches vary: single-puzzle mode, the prompt at the end or the print layout at once, with
# and without per-puzzle files, started at the first puzzle or part-way, in a fresh directory or
# over the files of an earlier run.
set -uo pipefail
exe=$(realpath "$1")
checker=$(realpath "$2")
wanted=${3:-12}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

control() {  # control.txt as the program writes it back: $1 runNumber $2 printMode $3 file mode
  printf '%s\r\n' sud 'prefix note' ' 4 ' 'total note' " $1 " 'number note' ' 30 ' 'max note' \
    ' 36 ' 'target note' sud 'source note' ' 0 ' 'count note' " $2 " 'print note' " $3 " 'file note'
}
solution=$'468931527\r\n751624839\r\n392578461\r\n134756298\r\n289413675\r\n675289314\r\n846192753\r\n513867942\r\n927345186\r\n'

failures=0
kills=0    # SIGKILLs that met a running program
ended=0    # kills that came after the program had ended on its own
checks=0
fail() {
  echo "batch $1: $2" >&2
  failures=$((failures + 1))
}

check() {  # $1 batch, $2 what happened, then checker options
  local batch=$1 what=$2
  shift 2
  checks=$((checks + 1))
  "$checker" "$dir" "$before" "$@" "${kept[@]}" 2>"$work/faults" ||
    fail "$batch" "$what: $(tr '\n' ' ' <"$work/faults")"
}

# Copies the files in $dir that no later start may lose into a folder of their own, and has
# every later check look for them: puzzles of the collection, the print, the puzzle files, and
# the source grid of single-puzzle mode.
snapshot() {
  local folder=$work/kept-$i-${#kept[@]} file name
  mkdir "$folder"
  for file in "$dir"/*; do
    [ -f "$file" ] && [ -s "$file" ] || continue
    name=${file##*/}
    case $name in
      verzam.txt) tail -n +4 "$file" | grep -q $'s\r$' || continue ;;
      zamprint.txt | zamprint.pdf | final.txt | *qz*.txt) ;;
      origine.txt) [ "$(sed -n 5p "$dir/control.txt")" = $' 0 \r' ] || continue ;;
      *) continue ;;
    esac
    cp -p "$file" "$folder/"
  done
  kept+=(--kept "$folder")
}

# Starts the program in $dir and kills it after a random delay within one batch length. What
# control.txt and verzam.txt held before the start is kept for the check after the kill: the
# collection must hold every puzzle that runNumber counts since then.
start_and_kill() {
  snapshot
  starts=$((starts + 1))
  before=$work/control-$i-$starts
  cp "$dir/control.txt" "$before"
  collection_before=()
  if [ -f "$dir/verzam.txt" ]; then
    cp "$dir/verzam.txt" "$work/collection-$i-$starts"
    collection_before=(--collection-before "$work/collection-$i-$starts")
  fi
  (cd "$dir" && exec "$exe" </dev/null >/dev/null 2>&1) &
  local pid=$! delay=$(((RANDOM * 32768 + RANDOM) % length))
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  local status=$?
  last_delay=$delay
  case $status in
    137) kills=$((kills + 1)) ;;
    0) ended=$((ended + 1)) ;;
    *) fail "$i" "ended with status $status before the kill at $delay ms" ;;
  esac
}

# How long one whole batch takes here, in milliseconds: the longest of three.
mkdir "$work/timing"
length=1
for _ in 1 2 3; do
  control 1 1000 0 >"$work/timing/control.txt"
  start=$(date +%s%N)
  (cd "$work/timing" && "$exe" </dev/null >/dev/null 2>&1)
  took=$((($(date +%s%N) - start) / 1000000 + 1))
  ((took > length)) && length=$took
done

for ((i = 1; kills < wanted && i <= 10 * wanted; i++)); do
  dir=$work/batch-$i
  kept=()
  mkdir "$dir"
  # An earlier run's files: its collection, puzzle files and print, and its control.txt at 1.
  earlier=0
  if ((i % 4 == 3)); then
    earlier=1
    control 1 1000 0 >"$dir/control.txt"
    (cd "$dir" && "$exe" </dev/null >/dev/null 2>&1) || fail "$i" "the earlier run did not end well"
  fi
  run_number=1
  ((i % 7 == 0)) && run_number=3
  if ((i % 5 == 0)); then
    run_number=0
    printf '%s' "$solution" >"$dir/origine.txt"
  fi
  print_mode=1000
  ((i % 3 == 1)) && print_mode=0
  file_mode=0
  ((i % 4 == 2)) && file_mode=1001
  control "$run_number" "$print_mode" "$file_mode" >"$dir/control.txt"
  starts=0

  # After every kill, runNumber counts no puzzle that the collection lacks.
  start_and_kill
  if ((earlier)); then
    # Killed before it replaced them, the start leaves the earlier run's files as they were.
    check "$i" "after a kill at $last_delay ms, over an earlier run's files" --same-run \
      "${collection_before[@]}"
  else
    check "$i" "after a kill at $last_delay ms" --same-run "${collection_before[@]}"
  fi
  if ((i % 3 == 0)); then
    start_and_kill
    check "$i" "after a second kill at $last_delay ms, part-way through the next start" \
      --same-run "${collection_before[@]}"
  fi

  # The last start resumes the batch from where it stands and runs it to its end.
  cp "$dir/control.txt" "$work/resumed-$i"
  snapshot
  if ! (cd "$dir" && timeout 300 "$exe" </dev/null >/dev/null 2>"$work/err-$i"); then
    fail "$i" "the next start did not end well: $(cat "$work/err-$i")"
    continue
  fi
  # At most one line, which says what was kept in earlier/.
  if [ -s "$work/err-$i" ] && ! grep -qx 'sudoku-batch: earlier/: .*' "$work/err-$i"; then
    fail "$i" "the next start said more than where it kept files: $(cat "$work/err-$i")"
  fi
  before=$work/resumed-$i
  check "$i" "at the end of the next start" --same-run --finished
  rm -rf "$dir"
done

echo "batches: $((i - 1)), kills: $kills, kills after the end: $ended, batch length: ${length} ms," \
  "checks: $checks, damaged or unfinished: $failures"
[ "$failures" = 0 ]
