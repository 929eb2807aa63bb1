#!/usr/bin/env bash
# The demo's second start builds again only when a file the build reads
# changed (scripts/build-stamp.sh, scripts/build-check.cpp). Each case
# starts from a small checkout stamped as just built, makes one change, and
# expects sources_changed to say yes or no.
#   tst_buildstamp.sh SOURCE_ROOT
set -uo pipefail
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$root/scripts/build-stamp.sh"
# The check compiled once, as the run command compiles it before a build.
mkdir -p "$work/tool" && (cd "$work/tool" && compile_build_check "$root") || { echo "FAIL: the check did not compile"; exit 1; }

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
  cp "$work/tool/build-release/build-check" build-release/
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
  "the check missing|rm build-release/build-check|yes"
  "the check broken|printf '#!/bin/sh\\nexit 3\\n' > build-release/build-check|yes"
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

# The run command itself, in a checkout whose install, build and program
# only say they ran: a second start with nothing changed starts the program
# (the check in the shell's place, then the program in the check's, its
# arguments as given); a source changed builds first, once.
run_checks=0
make_checkout
mkdir -p scripts && cp "$root/scripts/run-demo.sh" "$root/scripts/build-stamp.sh" "$root/scripts/build-check.cpp" scripts/
printf 'echo installed\n' > scripts/install-deps.sh
printf 'echo "built $*"\n' > scripts/build.sh
printf '#!/bin/sh\nprintf "[%%s]" program "$@" "checked=${INVENTORY_BUILD_CHECKED-unset}"; echo\n' > build-release/inventory
find . -type f -exec touch -d '-1 second' {} +
build_inputs > build-release/.built
program="[program][--demo][--data-dir][$work/demo][--db][sqlite:/a b][][checked=unset]"
run_demo() { INVENTORY_DEMO_DIR="$work/demo" bash scripts/run-demo.sh --db "sqlite:/a b" "" 2>&1; }
expect_run() {  # name, expected output
  local said
  said=$(run_demo)
  run_checks=$((run_checks + 1))
  if [ "$said" = "$2" ]; then
    echo "PASS: the run command, $1"
  else
    echo "FAIL: the run command, $1: said"; echo "$said"; echo "expected"; echo "$2"
    failures=$((failures + 1))
  fi
}
expect_run "nothing changed" "$program"
touch app/screen.cpp
expect_run "a source changed" "$(printf 'installed\nbuilt %s\n%s' \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG -DINV_TESTS=OFF -DINV_PROGRAM_FROM_OBJECTS=ON inventory runtime_files" "$program")"
expect_run "after that build, nothing changed" "$program"
rm build-release/build-check
expect_run "the check missing" "$(printf 'installed\nbuilt %s\n%s' \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG -DINV_TESTS=OFF -DINV_PROGRAM_FROM_OBJECTS=ON inventory runtime_files" "$program")"
[ -x build-release/build-check ] || { echo "FAIL: the run command did not compile its check"; failures=$((failures + 1)); }
# The check's start alone: the program when nothing changed, else the
# script, marked checked; each with the arguments as given.
printf 'printf "[%%s]" script "$@" "checked=${INVENTORY_BUILD_CHECKED-unset}"; echo\n' > "$work/script.sh"
expect_start() {  # name, expected output
  local said
  said=$(build-release/build-check start build-release/.built "$work/script.sh" 2 build-release/inventory --demo \
         --db "sqlite:/a b" "" 2>&1)
  run_checks=$((run_checks + 1))
  if [ "$said" = "$2" ]; then
    echo "PASS: the check's start, $1"
  else
    echo "FAIL: the check's start, $1: said $said, expected $2"
    failures=$((failures + 1))
  fi
}
expect_start "nothing changed" "[program][--demo][--db][sqlite:/a b][][checked=unset]"
touch app/screen.h
expect_start "a header changed" "[script][--db][sqlite:/a b][][checked=1]"

echo "$failures failed of $((${#cases[@]} + run_checks))"
[ "$failures" -eq 0 ]
