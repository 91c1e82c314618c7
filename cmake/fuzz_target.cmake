# A libFuzzer target: NAME.cpp beside the calling CMakeLists.txt over the
# libraries named, instrumented with FUZZ_FLAGS and built by `fuzz_targets`
# (both set by fuzz/CMakeLists.txt). Each needs a seed corpus in
# fuzz/corpus/NAME/, which is how fuzz/smoke.sh and fuzz/long-run find it.
function(suite_fuzz_target name)
  add_executable(${name} ${name}.cpp)
  target_compile_options(${name} PRIVATE ${FUZZ_FLAGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN})
  add_dependencies(fuzz_targets ${name})
endfunction()
