# Runs the media generator into SCRATCH and checks that it reproduces the
# committed media folder byte for byte, with no file missing or extra.
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${GENERATOR}" "${SCRATCH}"
                RESULT_VARIABLE result
                TIMEOUT 100)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "velmora-media failed (${result})")
endif()

file(GLOB_RECURSE generated RELATIVE "${SCRATCH}" "${SCRATCH}/*")
file(GLOB_RECURSE committed RELATIVE "${COMMITTED}" "${COMMITTED}/*")
list(SORT generated)
list(SORT committed)
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "media/ holds [${committed}] but the generator writes [${generated}]")
endif()

set(differing "")
foreach(name IN LISTS generated)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                          "${SCRATCH}/${name}" "${COMMITTED}/${name}"
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differing "${name}")
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "Regenerate media/ with velmora-media: these files differ: ${differing}")
endif()
list(LENGTH generated count)
message(STATUS "${count} media files match")
