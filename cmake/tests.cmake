# GoogleTest from the distribution's source, built by whichever compiler this build uses.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# One test executable per area; each runs as one CTest test with a time bound.
function(vesk_test_area name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;FIXTURES" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VESK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(WIN32)
    target_link_options(${name} PRIVATE -static)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_FIXTURES)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${T_FIXTURES}")
  endif()
endfunction()

vesk_glob(CORE_TESTS tests/core/*_test.cpp)
vesk_glob(APP_TESTS tests/app/*_test.cpp tests/reports/*_test.cpp)
list(FILTER APP_TESTS EXCLUDE REGEX "_win_test\\.cpp$")

if(WIN32)
  # The portable tests run again as Windows programs: wchar_t is 16 bits there.
  vesk_test_area(core_tests SOURCES ${CORE_TESTS} LIBS lx_core FIXTURES wine)
  vesk_test_area(app_tests SOURCES ${APP_TESTS} LIBS vesk_portable FIXTURES wine)
  include(cmake/wine_tests.cmake)
else()
  vesk_test_area(core_tests SOURCES ${CORE_TESTS} LIBS lx_core)
  vesk_test_area(app_tests SOURCES ${APP_TESTS} LIBS vesk_portable)
endif()

# The decision records are numbered one to a record, and what the sources name of them exists.
add_test(NAME decision_records COMMAND sh ${CMAKE_SOURCE_DIR}/tests/docs/decision_records.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(decision_records PROPERTIES TIMEOUT 30)

if(VESK_TSAN)
  # The picture cache and its worker alone: what CI runs under ThreadSanitizer, quick to build.
  vesk_test_area(cache_race_tests SOURCES tests/core/prefetch_cache_test.cpp tests/core/prefetch_cache_stress_test.cpp
                 LIBS lx_core)
endif()
