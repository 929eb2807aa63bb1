#!/usr/bin/env bash
# Configures and builds into ./build: the targets named as arguments (for
# example `inventory runtime_files`), or everything (the program, every test
# program and benchmark) when none is named. INVENTORY_BUILD_DIR and
# INVENTORY_BUILD_TYPE choose another folder and CMake build type (the
# default, RelWithDebInfo, keeps debug information for the tests and
# benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${INVENTORY_BUILD_DIR:-build}"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="${INVENTORY_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
