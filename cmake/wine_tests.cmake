# Windows-side tests: they run under Wine in the build's own prefix and virtual display, which the
# `wine` fixture starts before the first of them and stops after the last.
add_test(NAME wine_start COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine.sh start ${VESK_WINE_STATE})
add_test(NAME wine_stop COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine.sh stop ${VESK_WINE_STATE})
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 180)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)

# A folder for the listing tests, made on the Linux side (names that differ only in case).
set(VESK_LISTING_FOLDER ${CMAKE_BINARY_DIR}/listing_folder)
add_test(NAME listing_folder COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/make_listing_folder.sh ${VESK_LISTING_FOLDER})
set_tests_properties(listing_folder PROPERTIES FIXTURES_SETUP listing_folder TIMEOUT 60)

# Pictures for the viewer's tests, drawn on the Linux side.
set(VESK_VIEWER_FIXTURES ${CMAKE_BINARY_DIR}/viewer_fixtures)
add_test(NAME viewer_fixtures COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/make_viewer_fixtures.sh ${VESK_VIEWER_FIXTURES})
set_tests_properties(viewer_fixtures PROPERTIES FIXTURES_SETUP viewer_fixtures TIMEOUT 120)
set(VESK_LARGE_PICTURES ${CMAKE_BINARY_DIR}/large_pictures)
add_test(NAME large_pictures COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/make_large_pictures.sh ${VESK_LARGE_PICTURES})
set_tests_properties(large_pictures PROPERTIES FIXTURES_SETUP large_pictures TIMEOUT 120)

# Every file of tests/win: the suites and their helpers (running vesk.exe, reading the screen).
vesk_glob(WIN_TESTS tests/win/*.cpp tests/app/*_win_test.cpp tests/reports/*_win_test.cpp)
vesk_test_area(win_tests SOURCES ${WIN_TESTS} LIBS lx_win FIXTURES wine listing_folder viewer_fixtures large_pictures
               TIMEOUT 900)
if(TARGET win_tests)
  target_compile_definitions(win_tests PRIVATE VESK_EXE_PATH="$<TARGET_FILE:vesk>"
                             VESK_LISTING_FOLDER="${VESK_LISTING_FOLDER}"
                             VESK_VIEWER_FIXTURES="${VESK_VIEWER_FIXTURES}"
                             VESK_LARGE_PICTURES="${VESK_LARGE_PICTURES}")
  add_dependencies(win_tests vesk)
  # The window tests' deletes go to the desktop's trash under this folder (Wine's Recycle Bin),
  # which Wine finds only when the folder exists.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/win_tests_xdg)
  set_property(TEST win_tests APPEND PROPERTY ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/win_tests_xdg")
endif()

# Whole-program tests: shell scripts that run vesk.exe under Wine and check what it does, once with
# the presenter the program chooses (GDI under Wine) and, for the scripts that pass
# VESK_VIEWER_OPTIONS to the viewer, once more on Direct2D's road.
vesk_glob(E2E_TESTS tests/e2e/*.sh)
foreach(script IN LISTS E2E_TESTS)
  get_filename_component(name ${script} NAME_WE)
  # The Direct2D run only for a script that hands the viewer its options.
  file(READ ${script} script_text)
  string(FIND "${script_text}" "VESK_VIEWER_OPTIONS" takes_options)
  set(variants default)
  if(takes_options GREATER -1)
    list(APPEND variants software)
  endif()
  foreach(variant IN LISTS variants)
    set(test_name e2e_${name})
    set(viewer_options "")
    if(variant STREQUAL "software")
      set(test_name e2e_${name}_direct2d)
      set(viewer_options "--render software")
    endif()
    add_test(NAME ${test_name} COMMAND sh ${script})
    set_tests_properties(${test_name} PROPERTIES
      FIXTURES_REQUIRED "wine;viewer_fixtures" TIMEOUT 120
      ENVIRONMENT "VESK_EXE=$<TARGET_FILE:vesk>;WINE_RUN=${CMAKE_BINARY_DIR}/wine-run;VESK_SOURCE_DIR=${CMAKE_SOURCE_DIR};VESK_BUILD_DIR=${CMAKE_BINARY_DIR};VESK_VIEWER_FIXTURES=${VESK_VIEWER_FIXTURES};VESK_VIEWER_OPTIONS=${viewer_options}")
  endforeach()
endforeach()
# Twenty starts one after another.
set_tests_properties(e2e_timing_csv e2e_timing_csv_direct2d PROPERTIES TIMEOUT 600)
# Six viewers one after another, two of them over large pictures drawn on the first run.
set_tests_properties(e2e_flip_rules e2e_flip_rules_direct2d PROPERTIES TIMEOUT 240)
# Two viewers, the first through a dozen changes of its folder, each waited for.
set_tests_properties(e2e_folder_changes e2e_folder_changes_direct2d PROPERTIES TIMEOUT 240)

# Pictures for the decode tests, drawn by the project's own script before the Windows tests run.
set(VESK_FIXTURE_DIR ${CMAKE_BINARY_DIR}/fixtures)
add_test(NAME make_fixtures COMMAND ${CMAKE_SOURCE_DIR}/scripts/make_fixtures.sh ${VESK_FIXTURE_DIR})
set_tests_properties(make_fixtures PROPERTIES FIXTURES_SETUP fixtures TIMEOUT 120)
if(TARGET win_tests)
  set_property(TEST win_tests APPEND PROPERTY FIXTURES_REQUIRED fixtures)
  target_compile_definitions(win_tests PRIVATE VESK_FIXTURE_DIR="${VESK_FIXTURE_DIR}")
endif()

# The image cache under random traffic with real decodes of a drawn folder of 200 pictures, bounded
# to 30 s; its figures are in the test's output (ctest -V -R image_cache_stress).
if(TARGET image_cache_stress_bench)
  add_test(NAME stress_pictures
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/make_stress_pictures.sh ${CMAKE_BINARY_DIR}/stress_pictures)
  set_tests_properties(stress_pictures PROPERTIES FIXTURES_SETUP stress_pictures TIMEOUT 300)
  add_test(NAME image_cache_stress
    COMMAND ${CMAKE_BINARY_DIR}/wine-run $<TARGET_FILE:image_cache_stress_bench>
            Z:${CMAKE_BINARY_DIR}/stress_pictures 30)
  set_tests_properties(image_cache_stress PROPERTIES FIXTURES_REQUIRED "wine;stress_pictures" TIMEOUT 180)
endif()
include(cmake/install_tests.cmake)

# The project's generated test pictures and the damaged set made from them, for the whole-program
# self-check and damaged-file tests.
set(VESK_TEST_PICTURES ${CMAKE_BINARY_DIR}/test_pictures)
set(VESK_DAMAGED_PICTURES ${CMAKE_BINARY_DIR}/damaged_pictures)
add_test(NAME damaged_pictures_set
  COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/make_damaged_pictures.sh ${VESK_TEST_PICTURES} ${VESK_DAMAGED_PICTURES})
set_tests_properties(damaged_pictures_set PROPERTIES FIXTURES_SETUP test_pictures TIMEOUT 300)
foreach(name IN ITEMS e2e_self_check e2e_self_check_direct2d e2e_damaged_pictures e2e_damaged_pictures_direct2d
                     e2e_marks e2e_marks_direct2d e2e_marks_damaged)
  if(TEST ${name})
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED test_pictures)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
                 "VESK_TEST_PICTURES=${VESK_TEST_PICTURES};VESK_DAMAGED_PICTURES=${VESK_DAMAGED_PICTURES}")
  endif()
endforeach()
foreach(name IN ITEMS e2e_damaged_pictures e2e_damaged_pictures_direct2d e2e_marks_damaged)
  if(TEST ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 1500)
  endif()
endforeach()

# Another program beside the viewer for the file commands' whole-program test: it reads the
# clipboard, holds a file open, and reads the texts of a box (for the RAW+JPEG pairs' test too, and
# of the rename box over the window).
add_executable(file_peer tests/tools/file_peer.cpp)
target_compile_definitions(file_peer PRIVATE UNICODE _UNICODE)
target_link_options(file_peer PRIVATE -static -municode)
target_link_libraries(file_peer PRIVATE shell32 user32)
foreach(name IN ITEMS e2e_file_commands e2e_file_commands_direct2d e2e_raw_pairs e2e_raw_pairs_direct2d e2e_rename_and_view
                      e2e_rename_and_view_direct2d e2e_marks e2e_marks_direct2d e2e_narrow_and_sweep
                      e2e_narrow_and_sweep_direct2d)
  if(TEST ${name})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "VESK_FILE_PEER=$<TARGET_FILE:file_peer>")
  endif()
endforeach()

# The shell thumbnail cache's double as a COM server, registered in the prefix by the whole-program
# test of cached thumbnails only while it runs (Wine has no cache of its own).
add_library(thumbnail_cache_server SHARED tests/tools/thumbnail_cache_server.cpp)
target_include_directories(thumbnail_cache_server PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(thumbnail_cache_server PRIVATE UNICODE _UNICODE _WIN32_WINNT=0x0A00)
target_link_options(thumbnail_cache_server PRIVATE -static)
target_link_libraries(thumbnail_cache_server PRIVATE ole32 shell32 gdi32 uuid)
set_target_properties(thumbnail_cache_server PROPERTIES PREFIX "")
foreach(name IN ITEMS e2e_cached_thumbnail e2e_cached_thumbnail_direct2d)
  if(TEST ${name})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
                 "VESK_THUMBNAIL_CACHE_SERVER=$<TARGET_FILE:thumbnail_cache_server>")
  endif()
endforeach()
