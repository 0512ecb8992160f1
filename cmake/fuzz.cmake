# libFuzzer targets: every fuzz/<name>_fuzz.cpp defines LLVMFuzzerTestOneInput over the portable code.
vesk_glob(VESK_FUZZ_SOURCES fuzz/*_fuzz.cpp)
foreach(src IN LISTS VESK_FUZZ_SOURCES)
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE vesk_portable)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endforeach()
