#!/usr/bin/env bash
# Installs what is missing, builds the program alone (the test command builds
# the tests and benchmarks), and starts it on a local demo database (created
# with its demo rows on the first start). The program is built optimized and
# without debug information, in a folder of its own: a sixth less to compile.
# It is optimized at -O2 rather than CMake's -O3 for Release, which compiles
# a good deal slower for a desktop client that waits on its database. The
# program links its libraries' object files into itself: with no shared
# library of ours to load, it starts sooner (tests/bench/bench_signin.cpp).
set -euo pipefail
# The checkout's top, found without starting a process: under a loaded
# machine each process started costs the start tens of milliseconds.
case $0 in */*) cd "${0%/*}/.." ;; *) cd .. ;; esac
# A second start skips the package check, CMake's configure step and its
# no-op build (seconds each) when none of the files the build reads changed
# since the program's last successful build (scripts/build-stamp.sh).
. scripts/build-stamp.sh
stamp=build-release/.built
program=(./build-release/inventory --demo --data-dir "${INVENTORY_DEMO_DIR:-$HOME/.local/share/HospitalInventory/demo}")
# The check takes this shell's place and starts the program in its own, or
# this script again, marked checked, when it must be built first: no
# process is started and waited for (scripts/build-check.cpp).
if [ -z "${INVENTORY_BUILD_CHECKED-}" ] && [ -x build-release/build-check ]; then
  shopt -s execfail  # a check that cannot be started leaves it to the build below
  exec build-release/build-check start "$stamp" scripts/run-demo.sh ${#program[@]} "${program[@]}" "$@"
fi
unset INVENTORY_BUILD_CHECKED
if sources_changed "$stamp"; then
  # The listing taken as the build starts: a file saved during the build is
  # built on the next start.
  bash scripts/install-deps.sh
  compile_build_check .
  build_inputs > "$stamp.new"
  INVENTORY_BUILD_DIR=build-release INVENTORY_BUILD_TYPE=Release bash scripts/build.sh \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DINV_TESTS=OFF -DINV_PROGRAM_FROM_OBJECTS=ON inventory runtime_files
  mv "$stamp.new" "$stamp"
fi
exec "${program[@]}" "$@"
