# Each folder of the engine and the game is one static library made of the sources it holds;
# adding a file to a folder adds it to the build.
function(tw_module name dir)
  file(GLOB _src CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(_src)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
  endif()
endfunction()

function(tw_module_link name)
  get_target_property(_type ${name} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# One GoogleTest executable per test folder. The binaries take nothing from their environment or
# working folder: the paths they need are compiled in (the source tree's assets; each test binary
# that runs another program is given its path with $<TARGET_FILE:...>), and their shared main
# picks the headless SDL drivers. Each binary is also run once whole as one shuffled process
# (NAME_shuffled_seed_N), so state one test leaves behind for another shows up.
function(tw_test_dir name dir)
  file(GLOB _src CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src} "${CMAKE_SOURCE_DIR}/tests/TestMain.cpp")
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE TW_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  # TW_SHUFFLE_SKIP_<name>: tests the whole run leaves out (they still run one by one).
  set(_filter)
  if(DEFINED TW_SHUFFLE_SKIP_${name})
    set(_filter " [==[--gtest_filter=-${TW_SHUFFLE_SKIP_${name}}]==]")
  endif()
  # The shuffled run is added when CTest starts, not here, so that each CTest run draws its own
  # seed and names the test after it (NAME_shuffled_seed_N): the seed is on the console of a
  # passing run too, and -DTW_SHUFFLE_SEED=N replays that order.
  set(_emulator)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    foreach(_part IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
      string(APPEND _emulator " [==[${_part}]==]")
    endforeach()
  endif()
  set(_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_shuffled.cmake")
  file(GENERATE OUTPUT "${_script}" CONTENT "set(_seed ${TW_SHUFFLE_SEED})
if(_seed EQUAL 0)
  string(RANDOM LENGTH 1 ALPHABET 123456789 _first)
  string(RANDOM LENGTH 4 ALPHABET 0123456789 _rest)
  set(_seed \${_first}\${_rest})
endif()
add_test(${name}_shuffled_seed_\${_seed}${_emulator} [==[$<TARGET_FILE:${name}>]==] --gtest_shuffle
         --gtest_random_seed=\${_seed}${_filter})
set_tests_properties(${name}_shuffled_seed_\${_seed} PROPERTIES TIMEOUT 900
                     WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_script}")
endfunction()
