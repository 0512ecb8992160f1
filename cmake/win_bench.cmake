# Benchmarks that need Windows: every bench/win/<name>_bench.cpp and bench/<name>_bench_win.cpp becomes a console program of the
# Windows build, run under Wine by its script in scripts/ (they print figures and assert nothing).
if(VESK_BENCH)
  vesk_glob(VESK_WIN_BENCH_SOURCES bench/win/*_bench.cpp bench/*_bench_win.cpp)
  foreach(src IN LISTS VESK_WIN_BENCH_SOURCES)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE lx_win)
    target_link_options(${name} PRIVATE -static -municode)
  endforeach()
endif()
