# Fails when a source folder includes a folder it may not use. Dependencies
# point one way: the registry store and platform at the bottom, then the
# settings block and shared state, the camera layer (no widgets, no main
# window), the main window's shared parts, the subsystems in their order,
# and the shell that builds and wires the window on top.
#
#   cmake -DSOURCE_DIR=<repository> -P CheckLayering.cmake

cmake_minimum_required(VERSION 3.25)

set(console_order platform state camera window playback cameraui tools tracking saveout acquisition prefs remote shell)

# May-use lists: each console folder may use itself and every folder before it.
set(allowed_registry registry)
set(allowed_cadra registry cadra)
set(allowed_setup registry platform state camera setup)
set(below registry)
foreach(folder IN LISTS console_order)
  set(allowed_${folder} ${below} ${folder})
  list(APPEND below ${folder})
endforeach()
# The platform layer stands alone; the window's parts know no camera.
set(allowed_platform platform)
list(REMOVE_ITEM allowed_window camera)

set(project_folders registry cadra lumopci ${console_order} setup)
set(failures "")

function(check_folder dir name)
  file(GLOB_RECURSE sources "${dir}/*.h" "${dir}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^#include \"[A-Za-z]+/")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "^#include \"([A-Za-z]+)/" _ "${line}")
      set(used "${CMAKE_MATCH_1}")
      if(used IN_LIST project_folders AND NOT used IN_LIST allowed_${name})
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${source}")
        list(APPEND failures "${rel}: ${line} (${name} may not use ${used})")
      endif()
    endforeach()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

check_folder("${SOURCE_DIR}/registry" registry)
check_folder("${SOURCE_DIR}/cadra" cadra)
foreach(folder IN LISTS console_order ITEMS setup)
  check_folder("${SOURCE_DIR}/console/${folder}" ${folder})
endforeach()

# Widgets stay out of the camera layer.
file(GLOB camera_sources "${SOURCE_DIR}/console/camera/*")
foreach(source IN LISTS camera_sources)
  file(STRINGS "${source}" lines REGEX "^#include <Q(Widget|Dialog|Label|ComboBox|TreeWidget|PlainTextEdit|MainWindow|PushButton|LineEdit)")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${source}")
    list(APPEND failures "${rel}: ${line} (the camera layer has no widgets)")
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "Includes against the layering:\n${text}")
endif()
message(STATUS "layering: every include points down")
