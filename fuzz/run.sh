#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# and runs each for SECONDS (default 60) from its seed corpus in fuzz/corpus/. New inputs go to a
# temporary corpus, so the repository is left as it is. A crash, a sanitizer report or a hang
# (a run of one input over 10 s) fails the script and leaves the input in the work directory.
#
#   fuzz/run.sh [SECONDS]      fuzz/run.sh --check   (is the toolchain there?)
set -euo pipefail
cd "$(dirname "$0")/.."
cxx=${CXX_FUZZ:-clang++}

check() {
  command -v "$cxx" >/dev/null || return 1
  local probe
  probe=$(mktemp -d)
  printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n' >"$probe/p.cpp"
  "$cxx" -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>/dev/null
  local ok=$?
  rm -rf "$probe"
  return $ok
}
if [ "${1:-}" = --check ]; then
  check
  exit
fi
if ! check; then
  echo "fuzz: $cxx with -fsanitize=fuzzer is needed (Debian: clang and libclang-rt-dev)" >&2
  exit 1
fi
seconds=${1:-60}

work=${FUZZ_WORK:-$(mktemp -d)}
mkdir -p "$work"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I. -Itests)
# The file formats, and the in-memory files of the tests in place of the disk.
sources=(formats/*.cpp tests/support/memory_files.cpp platform/*.cpp)
# The terminal code in platform/ asks terminfo whether the cursor can be placed.
libs=($(pkg-config --libs tinfo))

failed=0
total=0
for target in fields control grid; do
  "$cxx" "${flags[@]}" "fuzz/${target}_fuzz.cpp" "${sources[@]}" "${libs[@]}" -o "$work/$target"
  mkdir -p "$work/corpus-$target"
  log=$work/$target.log
  if (cd "$work" && "./$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/$target-" "corpus-$target" "$OLDPWD/fuzz/corpus/$target") >"$log" 2>&1; then
    status=ok
  else
    status=FAILED
    failed=1
    tail -40 "$log" >&2
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  total=$((total + ${runs:-0}))
  echo "fuzz $target: ${runs:-0} executions in ${seconds} s: $status"
done
echo "fuzz: $total executions in all"
[ -z "${FUZZ_WORK:-}" ] && [ "$failed" = 0 ] && rm -rf "$work"
exit $failed
