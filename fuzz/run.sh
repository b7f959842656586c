#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour
# sanitizers) and gives each a short run from its seeds in fuzz/corpus/<target>/,
# with the words in fuzz/dict/<target>.dict where there are any.
# Any crash, leak, sanitizer finding or broken property fails the run; the
# input that showed it is kept in the build folder's artifacts/.
#
#   fuzz/run.sh              every target for FUZZ_SECONDS (10) seconds
#   fuzz/run.sh path_rules   one target
# FUZZ_BUILD_DIR (build-fuzz) is the build folder.
set -eu
cd "$(dirname "$0")/.."

BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-10}

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDIRVIEW_FUZZ=ON -DDIRVIEW_BUILD_TESTS=OFF -DDIRVIEW_BUILD_BENCH=OFF \
  -DDIRVIEW_SANITIZE=address,undefined -DCMAKE_CXX_FLAGS=-fno-sanitize-recover=all >/dev/null
cmake --build "$BUILD" --target dirview_fuzzers

if [ $# -gt 0 ]; then
  targets="$*"
else
  targets=$(cd fuzz/corpus && ls)
fi

failed=""
for t in $targets; do
  exe="$BUILD/fuzz/fuzz_$t"
  if [ ! -x "$exe" ]; then
    echo "fuzz: no target $t" >&2
    failed="$failed $t"
    continue
  fi
  # New inputs go to the build folder; the seeds in the source tree stay as they are.
  work="$BUILD/corpus/$t"
  mkdir -p "$work" "$BUILD/artifacts"
  log="$BUILD/fuzz_$t.log"
  dict=""
  [ -f "fuzz/dict/$t.dict" ] && dict="-dict=fuzz/dict/$t.dict"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$exe" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$BUILD/artifacts/$t-" $dict "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $t: ${runs:-?} executions, no finding"
  else
    echo "fuzz $t: FINDING (log $log)" >&2
    tail -n 40 "$log" >&2
    failed="$failed $t"
  fi
done

if [ -n "$failed" ]; then
  echo "fuzz: findings in:$failed" >&2
  exit 1
fi
