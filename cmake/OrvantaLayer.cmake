# Warnings are errors in our own code only.
function(orvanta_warnings target)
  # Designated initialisers that leave members at their defaults are intended, not a slip.
  # At -O2 and above g++ 12 reports copies inside the standard containers and strings as
  # overlapping or out of bounds (known false positives of that compiler's flow analysis), so
  # these three stay warnings.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
                         -Wno-missing-field-initializers
                         $<$<CXX_COMPILER_ID:GNU>:-Wno-error=restrict -Wno-error=stringop-overflow>
                         -Wno-error=array-bounds)
endfunction()

# orvanta_layer(NAME DEPS ...): a static library of every .cpp under src/NAME. A layer without
# sources yet is an interface library so that dependents still link.
function(orvanta_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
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

# orvanta_refuse_backends(LAYER...): the configure step fails when one of these layers links the
# backends library, directly or through another layer.
function(orvanta_refuse_backends)
  foreach(layer ${ARGN})
    set(pending ${layer})
    set(seen)
    while(pending)
      list(POP_FRONT pending current)
      if(current IN_LIST seen OR NOT TARGET ${current})
        continue()
      endif()
      list(APPEND seen ${current})
      if(current STREQUAL "backends")
        message(FATAL_ERROR "The layer '${layer}' links the backends library; only the app and the tests may.")
      endif()
      get_target_property(type ${current} TYPE)
      set(properties INTERFACE_LINK_LIBRARIES)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND properties LINK_LIBRARIES)
      endif()
      foreach(property ${properties})
        get_target_property(links ${current} ${property})
        if(links)
          # $<LINK_ONLY:x> still links x.
          list(TRANSFORM links REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
          list(APPEND pending ${links})
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()

# orvanta_tests(LAYER): one test binary per layer from tests/LAYER/**/*_test.cpp,
# plus the shared helpers in tests/support.
function(orvanta_tests layer)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${layer}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${layer}_tests ${sources})
  target_link_libraries(${layer}_tests PRIVATE ${layer} backends test_support GTest::gtest_main GTest::gmock)
  orvanta_warnings(${layer}_tests)
  gtest_discover_tests(${layer}_tests DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "ORVANTA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
