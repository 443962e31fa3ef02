#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
# Includes go down the layers, Qt stays in app/, and every source file name is unique.
python3 scripts/check_layers.py
BUILD=build/test
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILL_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS="-O1 -g1" >/dev/null
cmake --build "$BUILD"
export QT_QPA_PLATFORM=offscreen QUILLMAP_OFFLINE=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
# Nothing the tests start may reach anything but loopback.
export QUILLMAP_DEVICE_URL=http://127.0.0.1:9 QUILLMAP_GEOCODER_URL=http://127.0.0.1:9
export QUILLMAP_UPDATE_URL=http://127.0.0.1:9 QUILLMAP_EPHEMERIS_URL=http://127.0.0.1:9
export QUILLMAP_TILE_URL=http://127.0.0.1:9
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)" --timeout 600
