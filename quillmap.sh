#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it on the given file.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILL_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD"
if [ -x "$BUILD/app/quillmap" ]; then
  exec "$BUILD/app/quillmap" "$@"
fi
exec "$BUILD/cli/quillmap-cli" --help
