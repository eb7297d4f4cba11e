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

# Whether a test source uses a real backend: it, or a header of its own folder tree it includes,
# includes a backend header or a test helper built on one.
set(ORVANTA_BACKED_TEST_INCLUDE
    "#include \"(backends/|support/(test_web_server|tracking_sequences|sample_clips|interface_fonts|headless_graphics_fixture|curl_command|media_probe))")
function(orvanta_test_uses_backends source result)
  set(pending ${source})
  set(seen)
  set(uses FALSE)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT EXISTS ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    file(STRINGS ${current} backed REGEX "${ORVANTA_BACKED_TEST_INCLUDE}")
    if(backed)
      set(uses TRUE)
      break()
    endif()
    file(STRINGS ${current} includes REGEX "^#include \"[^\"]+\"")
    get_filename_component(folder ${current} DIRECTORY)
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      list(APPEND pending ${folder}/${header} ${PROJECT_SOURCE_DIR}/tests/${header})
    endforeach()
  endwhile()
  set(${result} ${uses} PARENT_SCOPE)
endfunction()

function(orvanta_test_binary name layer)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${layer} backends test_support GTest::gtest_main GTest::gmock)
  # ctest starts a process per test: a binary loads only the shared libraries its tests use.
  target_link_options(${name} PRIVATE -Wl,--as-needed)
  orvanta_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "ORVANTA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# orvanta_tests(LAYER): the tests of tests/LAYER/**/*_test.cpp, plus the shared helpers in
# tests/support, in two binaries: LAYER_tests for those that need no real backend (which then
# start without loading the vision, media and graphics libraries) and LAYER_backed_tests for the
# rest. The application's layer keeps one binary: its tests all run the program.
function(orvanta_tests layer)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${layer}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(plain)
  set(backed)
  foreach(source ${sources})
    orvanta_test_uses_backends(${source} uses)
    if(uses OR layer STREQUAL "app" OR layer STREQUAL "backends")
      list(APPEND backed ${source})
    else()
      list(APPEND plain ${source})
    endif()
  endforeach()
  if(layer STREQUAL "app" OR layer STREQUAL "backends")
    orvanta_test_binary(${layer}_tests ${layer} ${backed})
    return()
  endif()
  if(plain)
    orvanta_test_binary(${layer}_tests ${layer} ${plain})
  endif()
  if(backed)
    orvanta_test_binary(${layer}_backed_tests ${layer} ${backed})
  endif()
endfunction()
