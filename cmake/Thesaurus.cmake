# The thesaurus is not linked in: it ships as a file of its own beside the
# checker (LGPL-2.1), with its licence. It comes from Debian's mythes-ru.
find_file(KX_THESAURUS_FILE th_ru_RU_v2.dat PATHS /usr/share/mythes NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(KX_LGPL_FILE LGPL-2.1 PATHS /usr/share/common-licenses NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KX_THESAURUS_FILE)
  message(FATAL_ERROR "The thesaurus /usr/share/mythes/th_ru_RU_v2.dat is missing: install the Debian package mythes-ru (scripts/install-deps.sh does)")
endif()
if(NOT KX_LGPL_FILE)
  message(FATAL_ERROR "The licence text /usr/share/common-licenses/LGPL-2.1 is missing: install the Debian package base-files")
endif()
set(KX_THESAURUS_FILE ${KX_THESAURUS_FILE} CACHE INTERNAL "")
set(KX_LGPL_FILE ${KX_LGPL_FILE} CACHE INTERNAL "")
set(KX_THESAURUS_FILES ${KX_THESAURUS_FILE} ${CMAKE_SOURCE_DIR}/kx/data/th_ru_RU_v2-README.txt CACHE INTERNAL "")

# Puts the thesaurus and its licence beside a program that uses it.
function(kx_thesaurus_beside target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KX_THESAURUS_FILES} $<TARGET_FILE_DIR:${target}>
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KX_LGPL_FILE} $<TARGET_FILE_DIR:${target}>/LGPL-2.1.txt
    VERBATIM)
endfunction()

