#!/usr/bin/env bash
# Installs the Debian packages the program, its tests and its demo need,
# only those that are missing. Recommended packages are never pulled in, so
# every package the build relies on is named here.
set -euo pipefail
packages=(
  # compiler and build
  build-essential cmake ninja-build pkg-config
  # Qt: widgets, SQL, printing, test; the two SQL drivers
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  # stopping a PostgreSQL statement a list leaves half-read; SQLite's
  # statement journals kept in memory. The program builds with libpq's header
  # and loads libpq5 itself on a PostgreSQL site (platform/db/pqapi.h): named
  # here, as no link says it is needed.
  libpq-dev libpq5 libsqlite3-dev
  # Qt Charts and what its CMake files require (OpenGL, GL headers)
  qt6-charts-dev libqt6opengl6-dev libgl-dev
  # spreadsheet export (links zlib; the program loads libxlsxwriter4 itself
  # when it first exports a workbook), barcodes, password hashes
  libxlsxwriter-dev libxlsxwriter4 zlib1g-dev libzint-dev libsodium-dev
  # the Caps Lock state read from the X server (Qt's xcb platform links the
  # same library)
  libxcb1-dev
  # fonts for on-screen text, printing and PDF export
  fontconfig fonts-dejavu-core
  # the throwaway PostgreSQL server of the tests
  postgresql
  # windows without a display, PDF pages to text and pictures, .xlsx checks
  xvfb xauth poppler-utils unzip
)
# One dpkg-query for every package: asking once per package costs seconds.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | awk '/install ok installed/ {print $1}' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx "$p" <<<"$installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
