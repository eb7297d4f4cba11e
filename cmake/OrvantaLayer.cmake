# Warnings are errors in our own code only.
function(orvanta_warnings target)
  # Designated initialisers that leave members at their defaults are intended, not a slip.
  # At -O2 and above g++ 12 reports copies inside the standard containers and strings as
  # overlapping or out of bounds (known false positives of that compiler's flow analysis), so
  # these three stay warnings.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
                         -Wno-missing-field-initializers -Wno-error=restrict
                         -Wno-error=stringop-overflow -Wno-error=array-bounds)
endfunction()

# orvanta_layer(NAME [DIRS dir...] [EXCLUDE dir...] DEPS ...): a static library of every .cpp under
# src/NAME, or under the given folders of src/ less the excluded ones. A layer without sources yet
# is an interface library so that dependents still link.
function(orvanta_layer name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${name})
  endif()
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/src/${dir}/")
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/src/app/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    orvanta_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# orvanta_tests(LAYER): one test binary per layer from tests/LAYER/**/*_test.cpp,
# plus the shared helpers in tests/support.
function(orvanta_tests layer)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${layer}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${layer}_tests ${sources})
  target_link_libraries(${layer}_tests PRIVATE ${layer} test_support GTest::gtest_main GTest::gmock)
  orvanta_warnings(${layer}_tests)
  gtest_discover_tests(${layer}_tests DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "ORVANTA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
