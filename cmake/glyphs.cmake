# A glyph table of the PC character set, rasterised from `font` into `output`
# at build time by make_glyphs (further arguments go to it: the cell, the
# table's name and header): the native build's own target, or in the web build
# the one the native build made (SUITE_NATIVE_BUILD), since the generator runs
# on this machine, not in the browser.
function(suite_glyph_table output font)
  if(EMSCRIPTEN)
    set(generator ${SUITE_NATIVE_BUILD}/bin/make_glyphs)
    if(NOT EXISTS ${generator})
      message(FATAL_ERROR "The web build runs the native glyph generator: build it first "
                          "(cmake --build build --target make_glyphs) and pass -DSUITE_NATIVE_BUILD=build")
    endif()
  else()
    set(generator make_glyphs)
  endif()
  get_filename_component(folder ${output} DIRECTORY)
  get_filename_component(name ${font} NAME)
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(OUTPUT ${output}
    COMMAND ${generator} ${ARGN} ${font} ${output}
    DEPENDS ${generator} ${font}
    COMMENT "Rasterising the PC glyphs from ${name}"
    VERBATIM)
endfunction()
