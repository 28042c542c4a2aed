# tracer_library(NAME [DEPS targets...])
# One static library per folder, made of every .cpp in the folder. Headers sit
# beside their sources and are included from the repository root
# ("engine/core/Param.h").
function(tracer_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tracer_test(NAME [DEPS targets...])
# One GoogleTest program per test folder, made of every .cpp in the folder
# and the sanitizer options every test program shares.
function(tracer_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/SanitizerOptions.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tracer_fixtures GTest::gtest GTest::gtest_main)
  # TIMEOUT: seconds a case may take when it needs more than the run's default.
  set(timeout)
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;LIBGL_ALWAYS_SOFTWARE=1;LP_NUM_THREADS=2;TRACER_MESSAGEBOX=record" ${timeout})
endfunction()
