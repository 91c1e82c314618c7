# How each program of the suite is started, by ./run and by the web page:
# NAME/launch.txt, read by ./run and tools/build-web.sh (through
# tools/launch.sh) and by the web build, which hands it to the page as
# programs.js. One field a line, `KEY VALUE`; lines starting with # are
# comments. Every field but `about` may be left out.
#
#   about TEXT        the program's line in the page's list
#   summary TEXT      what the program is, in the window's words: its --help
#                     and the name line of its manual page
#   files NAME...     the program's own files in its folder, in any case
#   folder RULE       what `./run NAME DIR` takes: none (no DIR, the default),
#                     existing (a folder that must be there) or made (made
#                     when missing)
#   default PATH      the folder ./run uses without DIR, from the top of the
#                     tree (build/… lies in the native build)
#   needs TARGET...   the build targets a start needs besides the program
#                     (what makes the default folder, the `first` command)
#   first COMMAND...  a program of the build run with the folder as its last
#                     argument when the folder holds none of the files
#   page HOW SITEDIR  what the page starts the program on: site (the files of
#                     the default folder, packaged in the site's SITEDIR) or
#                     stored (the browser's storage, which begins with what
#                     `first` makes, packaged in SITEDIR); without it, an
#                     empty folder; `page shelf`: worlds kept by name in the
#                     browser's storage (host/web/world_shelf.js), each begun
#                     in an empty folder the program fills; `page off` leaves
#                     the program out of the web build and the page
#   offer WHAT [NOUN] what the page offers for it: open (the person's own
#                     files, all of them together, called NOUN) or upload
#                     (the stored files downloaded and replaced one by one)
#   zip world         `./run NAME WORLD.zip` takes a world packed by
#                     fief-world pack, unpacked beside the zip in a folder of
#                     the world's name and started there
#   source NAME...    the files of a world's source: `./run NAME DIR` on a
#                     folder holding any of them builds the program's `files`
#                     there first (fief-world build DIR DIR) when they are
#                     missing or older than the source, and refuses to start
#                     when the source does not build
#   options OPTION... the program's own options: `./run NAME [DIR] OPTION`
#                     passes one of them on to it
set(SUITE_LAUNCH_FIELDS about summary files folder default needs first page offer zip source options)

# Reads NAME/launch.txt into NAME_launch_FIELD (a list for every field but
# about), in the caller's scope; refuses unknown fields and values.
function(suite_launch program)
  set(description ${PROJECT_SOURCE_DIR}/${program}/launch.txt)
  if(NOT EXISTS ${description})
    message(FATAL_ERROR "${program}: ${description} is missing (see cmake/launch.cmake)")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${description})
  foreach(field ${SUITE_LAUNCH_FIELDS})
    set(${field} "")
  endforeach()
  set(seen "")
  file(STRINGS ${description} lines ENCODING UTF-8)
  foreach(line ${lines})
    if(line MATCHES "^#" OR line MATCHES "^[ \t]*$")
      continue()
    endif()
    if(NOT line MATCHES "^([a-z]+)[ \t]+(.+)$")
      message(FATAL_ERROR "${description}: \"${line}\" is no KEY VALUE line")
    endif()
    set(field ${CMAKE_MATCH_1})
    set(value ${CMAKE_MATCH_2})
    if(NOT field IN_LIST SUITE_LAUNCH_FIELDS)
      message(FATAL_ERROR "${description}: unknown field \"${field}\" (fields: ${SUITE_LAUNCH_FIELDS})")
    endif()
    if(field IN_LIST seen)
      message(FATAL_ERROR "${description}: ${field} is given twice")
    endif()
    list(APPEND seen ${field})
    if(NOT field MATCHES "^(about|summary)$")
      separate_arguments(value UNIX_COMMAND "${value}")
    endif()
    set(${field} "${value}")
  endforeach()
  if(about STREQUAL "")
    message(FATAL_ERROR "${description}: no about line")
  endif()
  if(NOT folder STREQUAL "" AND NOT folder MATCHES "^(none|existing|made)$")
    message(FATAL_ERROR "${description}: folder is none, existing or made, not \"${folder}\"")
  endif()
  if(NOT page STREQUAL "" AND NOT page STREQUAL "off" AND NOT page STREQUAL "shelf")
    list(GET page 0 how)
    list(LENGTH page count)
    if(NOT how MATCHES "^(site|stored)$" OR NOT count EQUAL 2)
      message(FATAL_ERROR "${description}: page is \"site SITEDIR\", \"stored SITEDIR\", shelf or off, not \"${page}\"")
    endif()
    if(how STREQUAL "site" AND (default STREQUAL "" OR files STREQUAL ""))
      message(FATAL_ERROR "${description}: a page started on the site's files needs files and default")
    endif()
    if(how STREQUAL "stored" AND (first STREQUAL "" OR files STREQUAL ""))
      message(FATAL_ERROR "${description}: a page started on stored files needs files and first")
    endif()
  endif()
  if(NOT offer STREQUAL "")
    list(GET offer 0 what)
    if(NOT what MATCHES "^(open|upload)$" OR files STREQUAL "")
      message(FATAL_ERROR "${description}: offer is open or upload, and needs files")
    endif()
  endif()
  if(NOT zip STREQUAL "" AND (NOT zip STREQUAL "world" OR NOT folder MATCHES "^(existing|made)$"))
    message(FATAL_ERROR "${description}: zip is world, for a program that takes a folder")
  endif()
  if(NOT source STREQUAL "" AND (files STREQUAL "" OR NOT folder MATCHES "^(existing|made)$"))
    message(FATAL_ERROR "${description}: source needs files, for a program that takes a folder")
  endif()
  foreach(field ${SUITE_LAUNCH_FIELDS})
    set(${program}_launch_${field} "${${field}}" PARENT_SCOPE)
  endforeach()
endfunction()
