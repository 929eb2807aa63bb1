#!/usr/bin/env bash
# Configures and builds into ./build: the targets named as arguments (for
# example `inventory runtime_files`), or everything (the program, every test
# program and benchmark) when none is named. An argument starting with -D is
# passed to CMake's configure step instead. INVENTORY_BUILD_DIR and
# INVENTORY_BUILD_TYPE choose another folder and CMake build type (the
# default, RelWithDebInfo, keeps debug information for the tests and
# benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${INVENTORY_BUILD_DIR:-build}"
options=()
targets=()
for t in "$@"; do
  case "$t" in
    -D*) options+=("$t") ;;
    *) targets+=(--target "$t") ;;
  esac
done
# A new build folder is made for Ninja, which starts and checks far fewer
# processes than make; a folder made before keeps its generator.
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  options+=(-G Ninja)
fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="${INVENTORY_BUILD_TYPE:-RelWithDebInfo}" "${options[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
