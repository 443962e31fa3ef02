#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer) and runs one of them on its corpus.
#   scripts/fuzz.sh [SECONDS] [TARGET]     default: 600 seconds, ov2_reader
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
target="${2:-ov2_reader}"
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DQUILL_BUILD_FUZZ=ON -DQUILL_BUILD_GUI=OFF -DQUILL_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" -j2 "fuzz_$target"

corpus="$root/fuzz/corpus/${target%%_*}"
work="$build/corpus-$target"
mkdir -p "$work" "$build/artifacts"
# New inputs go to the work folder; the committed corpus stays small.
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$build/fuzz/fuzz_$target" "$work" "$corpus" -max_total_time="$seconds" -jobs=1 -workers=1 \
  -max_len=4096 -artifact_prefix="$build/artifacts/" -print_final_stats=1
