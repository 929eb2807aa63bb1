#!/usr/bin/env bash
# Configures and builds into ./build: the targets named as arguments (for
# example `inventory runtime_files`), or everything (the program, every test
# program and benchmark) when none is named.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
