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
# ccache caches a compile that includes a precompiled header only when it
# may take the header's macros and time stamps as they are; added to what the
# user's ccache settings allow already.
if [[ "${CMAKE_CXX_COMPILER_LAUNCHER:-}" == *ccache* ]]; then
  allowed=$(ccache --get-config sloppiness 2>/dev/null || true)
  export CCACHE_SLOPPINESS="${allowed:+$allowed,}pch_defines,time_macros"
fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="${INVENTORY_BUILD_TYPE:-RelWithDebInfo}" "${options[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
