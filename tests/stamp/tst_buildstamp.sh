#!/usr/bin/env bash
# The demo's second start builds again only when a file the build reads
# changed (scripts/build-stamp.sh, scripts/build-inputs.cpp). Each case
# starts from a small checkout stamped as just built, makes one change, and
# expects sources_changed to say yes or no.
#   tst_buildstamp.sh SOURCE_ROOT
set -uo pipefail
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$root/scripts/build-stamp.sh"
# The check compiled once, as the run command compiles it before a build.
mkdir -p "$work/tool" && (cd "$work/tool" && compile_build_inputs "$root") || { echo "FAIL: the check did not compile"; exit 1; }

# A checkout with one of each kind of file, and a program built and stamped.
make_checkout() {
  rm -rf "$work/co" && mkdir -p "$work/co" && cd "$work/co" || exit 1
  mkdir -p app platform/db/migrations resources/Reports scripts docs tests/stock build-release
  for f in main.cpp CMakeLists.txt app/screen.cpp app/screen.h app/images.qrc platform/db/migrations/0001_a.sql \
           resources/Reports/PO.rpt scripts/build.sh scripts/layers.cmake docs/site.md README.md \
           tests/stock/tst_x.cpp; do
    echo "$f" > "$f"
  done
  printf '#!/bin/sh\n' > build-release/inventory && chmod +x build-release/inventory
  touch build-release/libinv_charts.so
  cp "$work/tool/build-release/build-inputs" build-release/
  # Every file a second older than the stamp, as after a build.
  find . -type f -exec touch -d '-1 second' {} +
  build_inputs > build-release/.built
}

# name | change (run at the top of the checkout) | expected: yes (build) or no
cases=(
  "nothing changed|true|no"
  "the test command's build folder at the top|mkdir -p build/tests build/autogen && touch build/CMakeCache.txt build/autogen/moc_screen.cpp|no"
  "a stray file and an editor's backup at the top|touch notes.txt main.cpp~ .#main.cpp|no"
  "a guide, the README and a test changed|touch docs/site.md README.md tests/stock/tst_x.cpp|no"
  "another build folder|mkdir -p build-asan && touch build-asan/x.o build-asan/moc_screen.cpp|no"
  "a stray file and an editor's files beside a source|touch app/notes.txt app/screen.cpp~ app/.screen.cpp.swp|no"
  "a tool's hidden folder at the top|mkdir -p .cache/index && touch .cache/index/main.cpp CMakeLists.txt~|no"
  "a source touched|touch app/screen.cpp|yes"
  "a header edited|echo '// more' >> app/screen.h|yes"
  "a source added|touch app/newscreen.cpp|yes"
  "a source removed|rm app/screen.cpp|yes"
  "a source renamed, its time kept|mv app/screen.cpp app/screen2.cpp|yes"
  "a source moved in with an old time|touch -d '-1 hour' app/moved.cpp|yes"
  "a source saved as the stamp was taken|touch -r build-release/.built app/screen.h|yes"
  "a picture added in a folder of its own|mkdir -p app/images && touch -d '-1 hour' app/images/new.png|yes"
  "a source added in a folder named like a source|mkdir -p app/old.h && touch -d '-1 hour' app/old.h/new.cpp|yes"
  "a migration changed|touch platform/db/migrations/0001_a.sql|yes"
  "a report template added|touch resources/Reports/New.rpt|yes"
  "a CMake file changed|touch scripts/layers.cmake|yes"
  "the build script changed|touch scripts/build.sh|yes"
  "the top CMakeLists.txt changed|touch CMakeLists.txt|yes"
  "the program missing|rm build-release/inventory|yes"
  "the chart drawing module missing|rm build-release/libinv_charts.so|yes"
  "the check missing|rm build-release/build-inputs|yes"
  "the check broken|printf '#!/bin/sh\\nexit 3\\n' > build-release/build-inputs|yes"
  "a link to a source folder elsewhere|mkdir -p \"$work/elsewhere\" && touch \"$work/elsewhere/x.cpp\" && ln -s \"$work/elsewhere\" app/linked|no"
  "a link to a source added|ln -s screen.cpp app/alias.cpp|yes"
  "the stamp missing|rm build-release/.built|yes"
)

failures=0
for c in "${cases[@]}"; do
  IFS='|' read -r name change expected <<<"$c"
  make_checkout
  eval "$change" || { echo "FAIL: $name: the change failed"; failures=$((failures + 1)); continue; }
  if sources_changed build-release/.built; then said=yes; else said=no; fi
  if [ "$said" = "$expected" ]; then
    echo "PASS: $name: $said"
  else
    echo "FAIL: $name: build again said $said, expected $expected"
    failures=$((failures + 1))
  fi
done
echo "$failures failed of ${#cases[@]}"
[ "$failures" -eq 0 ]
