#!/usr/bin/env bash
# Installs what is missing, builds the program alone (the test command builds
# the tests and benchmarks), and starts it on a local demo database (created
# with its demo rows on the first start). The program is built optimized and
# without debug information, in a folder of its own: a sixth less to compile.
# It is optimized at -O2 rather than CMake's -O3 for Release, which compiles
# a good deal slower for a desktop client that waits on its database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
INVENTORY_BUILD_DIR=build-release INVENTORY_BUILD_TYPE=Release bash scripts/build.sh \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" inventory runtime_files
exec ./build-release/inventory --demo --data-dir "${INVENTORY_DEMO_DIR:-$HOME/.local/share/HospitalInventory/demo}" "$@"
