# A program of the suite, from its folder NAME/: the library NAME_lib of every
# source but main.cpp, which both builds have, and in the native build the
# window's executable NAME (main.cpp on the SDL host).
function(suite_program name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  add_library(${name}_lib STATIC ${sources})
  target_link_libraries(${name}_lib PUBLIC platform)
  if(NOT EMSCRIPTEN)
    add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    target_link_libraries(${name} PRIVATE ${name}_lib host_sdl)
  endif()
endfunction()
