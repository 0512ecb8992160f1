# Programs of this build run under Wine through a wrapper that knows the build's prefix and display.
set(VESK_WINE_STATE ${CMAKE_BINARY_DIR}/wine)
configure_file(scripts/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY FILE_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

# The Windows side: the platform library, vesk.exe with its resources, and the delay-loaded
# Direct2D and DirectWrite import libraries.

set(VESK_SYSTEM_LIBS windowscodecs ole32 shell32 advapi32 user32 gdi32 uuid)

# d2d1.dll and dwrite.dll load on first use, so a report mode never maps them.
set(VESK_DELAY_LIBS)
foreach(dll d2d1 dwrite)
  set(lib ${CMAKE_BINARY_DIR}/lib${dll}_delay.a)
  add_custom_command(OUTPUT ${lib}
    COMMAND x86_64-w64-mingw32-dlltool --input-def ${CMAKE_SOURCE_DIR}/res/${dll}.def
            --output-delaylib ${lib} --dllname ${dll}.dll
    DEPENDS ${CMAKE_SOURCE_DIR}/res/${dll}.def
    COMMENT "Delay-load library for ${dll}.dll")
  list(APPEND VESK_DELAY_LIBS ${lib})
endforeach()
add_custom_target(vesk_delay_libs DEPENDS ${VESK_DELAY_LIBS})

vesk_glob(LX_WIN_SOURCES src/win/*/*.cpp src/app/*_win.cpp src/reports/*_win.cpp)
list(FILTER LX_WIN_SOURCES EXCLUDE REGEX "src/app/entry_win\\.cpp$")
add_library(lx_win STATIC ${LX_WIN_SOURCES})
target_link_libraries(lx_win PUBLIC vesk_portable ${VESK_DELAY_LIBS} ${VESK_SYSTEM_LIBS})
add_dependencies(lx_win vesk_delay_libs)
# Methods that return a structure (GetPixelSize, GetPixelFormat) are declared with the hidden
# result pointer the system DLLs use.
target_compile_definitions(lx_win PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00
  WIDL_EXPLICIT_AGGREGATE_RETURNS)

# Icon resource 1 is drawn by the project's own script at build time.
set(VESK_ICON ${CMAKE_BINARY_DIR}/vesk.ico)
add_custom_command(OUTPUT ${VESK_ICON}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/make_icon.sh ${VESK_ICON}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make_icon.sh
  COMMENT "Drawing the program icon")
configure_file(res/vesk.rc.in ${CMAKE_BINARY_DIR}/vesk.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/vesk.rc PROPERTIES
  OBJECT_DEPENDS "${VESK_ICON};${CMAKE_SOURCE_DIR}/res/vesk.manifest")
enable_language(RC)

add_executable(vesk WIN32 src/app/entry_win.cpp res/delay_import_terminator.cpp ${CMAKE_BINARY_DIR}/vesk.rc)
target_link_libraries(vesk PRIVATE lx_win)
target_link_options(vesk PRIVATE -static -municode -mwindows)
add_custom_command(TARGET vesk POST_BUILD
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/patch_delay_imports.sh $<TARGET_FILE:vesk>
  COMMENT "Filling the delay-import directory and stripping vesk.exe")
include(cmake/win_bench.cmake)
