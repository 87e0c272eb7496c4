# GoogleTest from Debian's sources, built with the project so that the same
# tests build natively and with MinGW.
set(KORVAX_GTEST_SRC /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT EXISTS ${KORVAX_GTEST_SRC}/CMakeLists.txt)
  message(FATAL_ERROR "The GoogleTest sources are missing from ${KORVAX_GTEST_SRC}: install the Debian "
                      "package googletest (scripts/install-deps.sh does).")
endif()
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
if(WIN32)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(${KORVAX_GTEST_SRC} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)
