# Fails when a source file includes a header of a layer above its own.
# Run as: cmake -DROOT=<checkout> -P check_includes.cmake
# The layers from the bottom up, each with the folder its files live in; a
# file may include its own layer and the ones listed before it.
set(layers
  "platform=src/platform"
  "domain=src/domain"
  "infra=src/infra"
  "core=src/core"
  "app/globals=src/app/globals"
  "ui=ui"
  "app=src/app")

set(allowed "")
set(failures "")
foreach(entry IN LISTS layers)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 prefix)
  list(GET parts 1 folder)
  list(APPEND allowed "${prefix}")
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.h")
  foreach(file IN LISTS files)
    # A file of src/app/globals belongs to the globals, not to the app.
    if(prefix STREQUAL "app" AND file MATCHES "/src/app/globals/")
      continue()
    endif()
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
      # Includes beside the file (no folder) stay within its layer.
      if(NOT target MATCHES "/")
        continue()
      endif()
      set(ok FALSE)
      foreach(layer IN LISTS allowed)
        string(LENGTH "${layer}/" length)
        string(SUBSTRING "${target}" 0 ${length} head)
        if(head STREQUAL "${layer}/")
          set(ok TRUE)
        endif()
      endforeach()
      # Headers that only exist inside the layer's own folder tree.
      if(NOT ok AND EXISTS "${ROOT}/${folder}/${target}")
        set(ok TRUE)
      endif()
      if(NOT ok)
        file(RELATIVE_PATH shown "${ROOT}" "${file}")
        list(APPEND failures "${shown}: \"${target}\" is above the ${prefix} layer")
      endif()
    endforeach()
  endforeach()
endforeach()

# Inside the application, the same one way: the bridge below the features,
# the features below the window, the window below start-up. Files of one
# level may include each other.
set(app_levels "bridge=0" "features=1" "window=2" "startup=3")
foreach(entry IN LISTS app_levels)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 folder)
  list(GET parts 1 level)
  file(GLOB_RECURSE files "${ROOT}/src/app/${folder}/*.cpp" "${ROOT}/src/app/${folder}/*.hpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"app/[^\"]+\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"app/([^/\"]+)/.*" "\\1" target_folder "${line}")
      foreach(other IN LISTS app_levels)
        string(REPLACE "=" ";" other_parts "${other}")
        list(GET other_parts 0 other_folder)
        list(GET other_parts 1 other_level)
        if(target_folder STREQUAL other_folder AND other_level GREATER level)
          file(RELATIVE_PATH shown "${ROOT}" "${file}")
          list(APPEND failures "${shown}: \"app/${target_folder}/\" is above the app/${folder} level")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "upward includes:\n${text}")
endif()
message(STATUS "no upward include")
