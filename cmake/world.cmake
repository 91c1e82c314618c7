# A world shipped with the suite: its source folder NAME beside the calling
# CMakeLists.txt, compiled by fief-world into the build's NAME/ (build/worlds/
# NAME/, where ./run starts fief) whenever a source file changes.
function(suite_world name)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
  file(GLOB inputs LIST_DIRECTORIES false CONFIGURE_DEPENDS ${source}/*)
  set(outputs ${out}/WORLD.PAL ${out}/WORLD.TIL ${out}/WORLD.INV ${out}/WORLD.SCR ${out}/WORLD.000)
  add_custom_command(OUTPUT ${outputs}
    COMMAND fief-world build ${source} ${out}
    DEPENDS fief-world ${inputs}
    COMMENT "Building the world ${name}"
    VERBATIM)
  add_custom_target(world_${name} ALL DEPENDS ${outputs})
endfunction()
