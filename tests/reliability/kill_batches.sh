#!/usr/bin/env bash
# Kills batches with SIGKILL at random moments and checks after every kill that the files a
# user keeps are whole, then that a new start in the same directory runs to a valid end.
#
#   kill_batches.sh SUDOKU-BATCH CHECK-BATCH-DIR [KILLS]     (default 12)
set -uo pipefail
exe=$1
checker=$2
kills=${3:-12}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

control() {  # control.txt as the program writes it back: $1 runNumber
  printf '%s\r\n' sud 'prefix note' ' 4 ' 'total note' " $1 " 'number note' ' 30 ' 'max note' \
    ' 36 ' 'target note' sud 'source note' ' 0 ' 'count note' ' 1000 ' 'print note' ' 0 ' 'file note'
}
solution=$'468931527\r\n751624839\r\n392578461\r\n134756298\r\n289413675\r\n675289314\r\n846192753\r\n513867942\r\n927345186\r\n'

failures=0
fail() {
  echo "kill $1: $2" >&2
  failures=$((failures + 1))
}

# How long one whole batch takes here, in milliseconds.
mkdir "$work/timing"
control 1 >"$work/timing/control.txt"
start=$(date +%s%N)
(cd "$work/timing" && "$exe" </dev/null >/dev/null 2>&1)
length=$((($(date +%s%N) - start) / 1000000 + 1))

for ((i = 1; i <= kills; i++)); do
  dir=$work/kill-$i
  mkdir "$dir"
  run_number=1
  if ((i % 5 == 0)); then
    run_number=0
    printf '%s' "$solution" >"$dir/origine.txt"
  fi
  control "$run_number" >"$dir/control.txt"
  cp "$dir/control.txt" "$work/before-$i"

  (cd "$dir" && exec "$exe" </dev/null >/dev/null 2>&1) &
  pid=$!
  delay=$((RANDOM * 32768 + RANDOM))
  delay=$((delay % length))
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null

  "$checker" "$dir" "$work/before-$i" || fail "$i" "files damaged after a kill at ${delay} ms"

  if ! (cd "$dir" && timeout 300 "$exe" </dev/null >/dev/null 2>"$work/err-$i"); then
    fail "$i" "the next start did not end well: $(cat "$work/err-$i")"
    continue
  fi
  "$checker" "$dir" "$work/before-$i" --no-temporaries || fail "$i" "files damaged after the next start"
  [ "$(sed -n 5p "$dir/control.txt")" = $' 1 \r' ] || fail "$i" "runNumber is not 1 at the end"
  grep -q 's'$'\r''$' "$dir/verzam.txt" || fail "$i" "no puzzle collected after the next start"
  for name in origine.txt qsolv.txt savthis.txt best.txt savbest.txt; do
    [ -e "$dir/$name" ] && fail "$i" "$name left behind"
  done
  rm -rf "$dir"
done

echo "kills: $kills, batch length: ${length} ms, damaged or unfinished: $failures"
[ "$failures" = 0 ]
