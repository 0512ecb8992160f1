# Registration, install and uninstall change the user's registry and profile, so each case runs in
# a fresh copy of the build's prefix (tests/install/run_in_fresh_prefix.sh), never in the shared one.
add_executable(install_tests tests/install/install_support.cpp tests/install/registration_test.cpp
                             tests/install/install_test.cpp tests/win/run_program.cpp)
target_link_libraries(install_tests PRIVATE lx_win GTest::gtest_main)
target_link_options(install_tests PRIVATE -static)
target_compile_definitions(install_tests PRIVATE VESK_EXE_PATH="$<TARGET_FILE:vesk>")
add_dependencies(install_tests vesk)

foreach(case IN ITEMS
    Registration.RegisterWritesThePlanAndUnregisterLeavesTheRegistryAsItWas
    Registration.APlanBreakingARuleWritesNothing
    Install.FromOutsidePlacesTheFileMakesBothShortcutsAndRegistersTheInstalledCopy
    Install.UninstallFromOutsideLeavesTheProfileAndRegistryAsBeforeAndKeepsAUsersFile
    Install.UninstallFromTheInstalledCopyDeletesItsFilesOnceItHasExited
    Install.AnInstallFolderTheCommandProcessorWouldReadIsLeftForRemovalByHand
    Install.InstallSweepsAFormerNameInstallationOnce)
  string(REPLACE "." "_" name ${case})
  add_test(NAME install_${name}
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/run_in_fresh_prefix.sh ${VESK_WINE_STATE}
            $<TARGET_FILE:install_tests> ${case})
  set_tests_properties(install_${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300)
endforeach()
