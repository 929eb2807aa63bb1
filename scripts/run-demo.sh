#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on a local demo
# database (created with its demo rows on the first start).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec ./build/inventory --demo --data-dir "${INVENTORY_DEMO_DIR:-$HOME/.local/share/HospitalInventory/demo}" "$@"
