# Each layer compiles against an include folder of its own that holds only
# itself and the layers beneath it (symbolic links into src/), so an include
# of a higher layer fails to compile instead of quietly working.
function(zendrift_layer_includes target)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  foreach(folder IN LISTS ARGN)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    # The interface's C++ lives beside its markup in ui/, the rest in src/.
    if(folder MATCHES "^ui(/|$)")
      set(source ${PROJECT_SOURCE_DIR}/${folder})
    else()
      set(source ${PROJECT_SOURCE_DIR}/src/${folder})
    endif()
    if(NOT IS_SYMLINK ${root}/${folder})
      file(CREATE_LINK ${source} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# The layers from the bottom up; a layer may include the folders of its own
# entry and of every entry before it.
set(ZENDRIFT_LAYER_FOLDERS
  "platform"
  "domain"
  "infra"
  "core"
  "app/globals"
  "ui"
  "app")
