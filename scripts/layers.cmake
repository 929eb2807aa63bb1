# Which library each source of the subsystem folders builds into: read by
# CMakeLists.txt to make the libraries, and by layer-includes.cmake to check
# that no domain file includes a header of the screens.
#
# In a subsystem folder a file belongs to the screens (inv_ui) when its name
# starts with "frm" or when it is listed in UI_FILES; every other file is
# domain (inv_domain). A header goes with its source file. Files are picked
# up by pattern, so a new screen or record needs no edit here.

set(SUBSYSTEM_DIRS app codetables suppliers_locations products fororder
    requisitions purchasing receiving stock settings reports demo)
set(UI_FILES
  app/barcodecheck app/combos app/documententry app/documentlist app/fillers
  app/images app/maincommands app/mainmenu app/pickergrids app/picklist app/reportopener
  app/startup app/toolbaricons
  codetables/codepicks codetables/codetableeditor codetables/editorparts
  codetables/editors codetables/itemlisteditor
  suppliers_locations/locationtypeeditors suppliers_locations/recordpicks
  suppliers_locations/suppliercheck
  products/itemlisteditors products/productpicks
  fororder/chartrows
  requisitions/requisitionerpick requisitions/requisitionlists
  purchasing/orderheaderlists purchasing/poprint purchasing/purchaseorderentry
  receiving/postingprompts receiving/rrlines
  stock/transferprompts
  reports/codesearchrow reports/purchasetypes reports/reportdialog)

# The layer of `file` (a path below `root`): "ui" or "domain".
function(inv_layer_of root file out)
  get_filename_component(stem ${file} NAME_WE)
  file(RELATIVE_PATH relative ${root} ${file})
  get_filename_component(folder ${relative} DIRECTORY)
  if(stem MATCHES "^frm" OR "${folder}/${stem}" IN_LIST UI_FILES)
    set(${out} ui PARENT_SCOPE)
  else()
    set(${out} domain PARENT_SCOPE)
  endif()
endfunction()

# DOMAIN_SOURCES and UI_SOURCES: the sources below `root` of each layer.
function(inv_sort_layers root)
  set(domain)
  set(ui)
  # A configure run globs again when a file comes or goes; a script has no
  # build to redo.
  set(again)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(again CONFIGURE_DEPENDS)
  endif()
  foreach(dir ${SUBSYSTEM_DIRS})
    file(GLOB_RECURSE dir_sources ${again}
         ${root}/${dir}/*.cpp ${root}/${dir}/*.h ${root}/${dir}/*.qrc)
    foreach(file ${dir_sources})
      inv_layer_of(${root} ${file} layer)
      list(APPEND ${layer} ${file})
    endforeach()
  endforeach()
  set(DOMAIN_SOURCES ${domain} PARENT_SCOPE)
  set(UI_SOURCES ${ui} PARENT_SCOPE)
endfunction()
