# Registration, install and uninstall change the user's registry and profile, so each case runs in
# a fresh copy of the build's prefix (tests/install/run_in_fresh_prefix.sh), never in the shared one.
# That script is the test program's emulator: the cases are listed through it when ctest starts
# (after each rebuild), and ctest runs every listed case through it, so no case is named here.
add_executable(install_tests tests/install/install_support.cpp tests/install/registration_test.cpp
                             tests/install/install_test.cpp tests/win/run_program.cpp)
target_link_libraries(install_tests PRIVATE lx_win GTest::gtest_main)
target_link_options(install_tests PRIVATE -static)
target_compile_definitions(install_tests PRIVATE VESK_EXE_PATH="$<TARGET_FILE:vesk>")
add_dependencies(install_tests vesk)
set_target_properties(install_tests PROPERTIES CROSSCOMPILING_EMULATOR
  "sh;${CMAKE_SOURCE_DIR}/tests/install/run_in_fresh_prefix.sh;${VESK_WINE_STATE}")

include(GoogleTest)
gtest_discover_tests(install_tests
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 300  # the listing makes the build's prefix first when there is none yet
  TEST_PREFIX install_
  NO_PRETTY_VALUES  # a case of a table is named by its own name, not by its printed value
  EXTRA_ARGS --gtest_brief=1
  PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300)
