# Every tests/DIR/NAME_test.cpp is a GoogleTest program of its own, labelled
# unit, linked with the libraries named after DIR. Its target is named after
# its path, DIR's slashes as underscores (tests/fief/source/world_check_test.cpp
# is fief_source_world_check_test), so that two folders may hold tests of the
# same name.
function(suite_unit_tests dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp)
  string(REPLACE "/" "_" prefix ${dir})
  foreach(source ${sources})
    get_filename_component(base ${source} NAME_WE)
    set(name ${prefix}_${base})
    add_executable(${name} ${source})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS unit WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endforeach()
endfunction()
