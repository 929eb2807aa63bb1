#!/usr/bin/env bash
# Installs what is missing, builds the program alone (the test command builds
# the tests and benchmarks), and starts it on a local demo database (created
# with its demo rows on the first start).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh inventory runtime_files
exec ./build/inventory --demo --data-dir "${INVENTORY_DEMO_DIR:-$HOME/.local/share/HospitalInventory/demo}" "$@"
