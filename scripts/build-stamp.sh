# Sourced by run-demo.sh: whether the program in build-release/ must be built
# again. Run from the top of the checkout.
#
# Only the files the program's build reads count: sources, headers, forms,
# Qt resource lists and what they list (migrations, pictures), the templates
# and pictures copied beside the program, and the build's own files. A stray
# file at the top (the test command's build/, an editor's backup, notes),
# hidden files and folders (an editor's or a tool's), the tests and the
# guides leave the program as it was built.
#
# The stamp lists the counted files as they were when the last build
# started, and its own modification time is that start: a counted file
# added, removed or renamed since makes the listing differ, and one changed
# since (or saved during that build) is not older than the stamp. A file
# given back an older time (a copy that keeps its time) counts as Ninja
# counts it, which builds again only what is newer than its last build.
#
# The walk is bash's own, without a process: starting find alone cost the
# start more than the whole walk, and each folder is read once (once for
# each kind of file cost the walk a fifth more).

# The counted files below folder $1 added to build_input_list, one a line;
# build_input_newer is set when one is not older than the file
# build_input_stamp names (when it names one). A pattern that matches no
# name stays as typed, which is no file.
_add_build_inputs() {
  local folder=$1 entry
  # One listing of each folder: a counted name is a file unless it is not;
  # anything else may be a folder to walk.
  for entry in "$folder"/*; do
    case $entry in
      ./resources/* | *.cpp | *.h | *.ui | *.qrc | *.sql | *.png | *.jpg | *.gif | *.cmake | */CMakeLists.txt | \
        ./scripts/build.sh | ./scripts/install-deps.sh)
        if [[ -f $entry ]]; then
          build_input_list+=$entry$'\n'
          [[ -z $build_input_stamp || $build_input_stamp -nt $entry ]] || build_input_newer=1
          continue
        fi ;;
    esac
    [[ -d $entry && ! -L $entry ]] || continue  # a link to a folder is not walked, as find does not
    case $entry in
      ./build | ./build-* | ./tests | ./docs) ;;
      *) _add_build_inputs "$entry" ;;
    esac
  done
}

# Prints the stamp's listing of the counted files.
build_inputs() {
  build_input_list='' build_input_newer='' build_input_stamp=''
  _add_build_inputs .
  printf '%s' "$build_input_list"
}

# Succeeds when the program must be built: it was never built (or its chart
# drawing module, built with it, is missing), a counted
# file is not older than the stamp, or the counted files are not the ones
# the stamp lists.
sources_changed() {
  local stamp=$1 listed=''
  [ -x build-release/inventory ] && [ -f build-release/libinv_charts.so ] && [ -f "$stamp" ] || return 0
  build_input_list='' build_input_newer='' build_input_stamp=$stamp
  _add_build_inputs .
  [ -z "$build_input_newer" ] || return 0
  IFS= read -r -d '' listed < "$stamp" || true
  [ "$build_input_list" != "$listed" ]
}
