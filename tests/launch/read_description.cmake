# cmake -DROOT=DIR -DPROGRAM=NAME -P read_description.cmake: reads
# DIR/NAME/launch.txt as the build does and prints every field, one a line as
# `FIELD VALUE` (a list's items joined by blanks), for the launch test.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/launch.cmake)
set(PROJECT_SOURCE_DIR ${ROOT})
suite_launch(${PROGRAM})
foreach(field ${SUITE_LAUNCH_FIELDS})
  string(JOIN " " value ${${PROGRAM}_launch_${field}})
  message("${field} ${value}")
endforeach()
