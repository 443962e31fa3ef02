#!/usr/bin/env bash
# Builds the fuzz programs with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer) and runs one of them on its corpus.
#   scripts/fuzz.sh [SECONDS] [NAME]     default: 600 seconds, ov2 (fuzz/ov2_fuzz.cpp)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
name="${2:-ov2}"
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILL_BUILD_FUZZ=ON -DQUILL_SANITIZE=ON -DQUILL_BUILD_GUI=OFF -DQUILL_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" -j2 "${name}_fuzz"

corpus="$root/fuzz/corpus/$name"
work="$build/corpus-$name"
mkdir -p "$corpus" "$work" "$build/artifacts"
# New inputs go to the work folder; the committed corpus stays small. libFuzzer
# writes its job logs into the current folder.
cd "$build"
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$build/fuzz/${name}_fuzz" "$work" "$corpus" -max_total_time="$seconds" -jobs=1 -workers=1 \
  -max_len=4096 -artifact_prefix="$build/artifacts/$name-" -print_final_stats=1
