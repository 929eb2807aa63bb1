# Sourced by run-demo.sh: whether the program in build-release/ must be built
# again. Run from the top of the checkout.
#
# Only the files the program's build reads count: sources, headers, forms,
# Qt resource lists and what they list (migrations, pictures), the templates
# and pictures copied beside the program, and the build's own files. A stray
# file at the top (the test command's build/, an editor's backup, notes),
# the tests and the guides leave the program as it was built.
#
# The stamp holds each counted file with its modification time, as they were
# when the last build started: a file changed, added or removed since (or
# saved during that build) makes the listing differ. The listing is in the
# order find meets the files, unsorted: a folder left alone lists in the same
# order, and a sort would cost a start more than the walk itself. A folder
# rewritten in another order only builds once more, which changes nothing.

build_inputs() {
  find . \( -path ./.git -o -path ./build -o -path './build-*' -o -path ./tests -o -path ./docs \) -prune \
    -o -type f ! -name '.*' \( -name '*.cpp' -o -name '*.h' -o -name '*.ui' -o -name '*.qrc' -o -name '*.sql' \
    -o -name '*.png' -o -name '*.jpg' -o -name '*.gif' -o -name CMakeLists.txt -o -name '*.cmake' \
    -o -path './resources/*' -o -path ./scripts/build.sh -o -path ./scripts/install-deps.sh \) \
    -printf '%p %T@\n'
}

# Succeeds when the program must be built: it was never built, or the
# counted files differ from the stamp's listing.
sources_changed() {
  local stamp=$1
  [ -x build-release/inventory ] && [ -f "$stamp" ] || return 0
  [ "$(build_inputs)" != "$(<"$stamp")" ]
}
