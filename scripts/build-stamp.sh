# Sourced by run-demo.sh: whether the program in build-release/ must be built
# again. Run from the top of the checkout. Which files count, and how the
# stamp of the last build says they changed, is the check's own
# (scripts/build-check.cpp), compiled before each build: a second start
# runs it instead of walking the tree in bash, in a third of the time.

# Compiles the check from the checkout at $1 into build-release/. Linked
# statically: loading the C++ library alone took longer than the check.
compile_build_check() {
  mkdir -p build-release && c++ -std=c++20 -O2 -static -o build-release/build-check "$1/scripts/build-check.cpp"
}

# Prints the stamp's listing of the counted files.
build_inputs() {
  build-release/build-check list
}

# Succeeds when the program must be built: the check is missing, or it says
# so (the program or its chart drawing module missing, a counted file not
# older than the stamp, or the counted files not the ones the stamp lists).
# A check that fails in any other way builds too.
sources_changed() {
  local stamp=$1 said=0
  [ -x build-release/build-check ] || return 0
  build-release/build-check changed "$stamp" || said=$?
  [ "$said" -ne 1 ]
}
