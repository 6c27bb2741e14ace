# Run by CPack on the package's staging tree, after the install and before
# the .deb is made: what Debian asks of a game that a plain install into a
# prefix does not need. The programs go to games/ (the section is games),
# stripped, their debug symbols kept apart in debug/ beside the package
# (each program's debug link names its file there); the manual pages
# are compressed.
set(usr "${CPACK_TEMPORARY_DIRECTORY}/usr")
set(debug "${CPACK_PACKAGE_DIRECTORY}/debug")
file(MAKE_DIRECTORY "${usr}/games" "${debug}")

function(etape)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE fin)
  if(NOT fin EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}")
  endif()
endfunction()

file(GLOB programmes "${usr}/bin/*")
foreach(p IN LISTS programmes)
  get_filename_component(nom "${p}" NAME)
  set(jeu "${usr}/games/${nom}")
  file(RENAME "${p}" "${jeu}")
  etape(objcopy --only-keep-debug "${jeu}" "${debug}/${nom}.debug")
  etape(strip --remove-section=.comment --remove-section=.note --strip-unneeded "${jeu}")
  etape(objcopy --add-gnu-debuglink=${debug}/${nom}.debug "${jeu}")
endforeach()
file(REMOVE_RECURSE "${usr}/bin")

file(GLOB pages "${usr}/share/man/man6/*.6")
foreach(page IN LISTS pages)
  etape(gzip -9nf "${page}")  # -n: no name or time inside, the same page gives the same file
endforeach()
