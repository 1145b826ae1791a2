# Box2D, compiled by the project from Debian's own source package of the version the system
# ships, with the game's floating-point flags and the patches in cmake/portable-physics/ (Box2D's sine,
# cosine, arc tangent and exponential become the game's portable ones; the broad phase can make
# room for its pairs ahead). Debian's binary library
# is built with fused multiply-adds on arm64 and not on x86-64, so a fight stepped with it would
# end differently on a phone than on a desktop.
#
# scripts/fetch-box2d-source (run by scripts/install-deps and scripts/test-arm64) puts the
# source package into build/debian-src; the configure step unpacks it with dpkg-source into this
# build tree and applies the patches, again whenever the package or a patch changes. Nothing is
# downloaded here.
#
# TW_SYSTEM_BOX2D links Debian's libbox2d instead, for comparisons only (bench/PhysicsFrameBench):
# that build's fights are not the same on every processor.
option(TW_SYSTEM_BOX2D "Link Debian's libbox2d instead of building it (not the same on every processor)" OFF)
set(TW_BOX2D_SOURCE_DIR "${CMAKE_SOURCE_DIR}/build/debian-src" CACHE PATH
    "Folder holding Debian's box2d source package (box2d_*.dsc and its files)")

if(TW_SYSTEM_BOX2D)
  find_package(box2d REQUIRED CONFIG)
  return()
endif()

file(GLOB _tw_b2_dsc "${TW_BOX2D_SOURCE_DIR}/box2d_*.dsc")
if(NOT _tw_b2_dsc)
  message(FATAL_ERROR "No Box2D source package in ${TW_BOX2D_SOURCE_DIR}: run scripts/install-deps "
                      "(or scripts/fetch-box2d-source), or point TW_BOX2D_SOURCE_DIR at a folder "
                      "holding Debian's box2d_*.dsc and its files.")
endif()
list(SORT _tw_b2_dsc)
list(GET _tw_b2_dsc -1 _tw_b2_dsc)
file(GLOB _tw_b2_patches "${CMAKE_CURRENT_LIST_DIR}/portable-physics/*.patch")
list(SORT _tw_b2_patches)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_tw_b2_dsc} ${_tw_b2_patches})

# The unpacked tree is remade when the package or a patch differs from what made it.
set(_tw_b2_tree "${CMAKE_BINARY_DIR}/box2d-src")
file(SHA256 "${_tw_b2_dsc}" _tw_b2_stamp)
foreach(_p ${_tw_b2_patches})
  file(SHA256 "${_p}" _h)
  string(APPEND _tw_b2_stamp " ${_h}")
endforeach()
set(_tw_b2_old "")
if(EXISTS "${_tw_b2_tree}/.tw-stamp")
  file(READ "${_tw_b2_tree}/.tw-stamp" _tw_b2_old)
endif()
if(NOT _tw_b2_old STREQUAL _tw_b2_stamp)
  file(REMOVE_RECURSE "${_tw_b2_tree}")
  execute_process(COMMAND dpkg-source -x "${_tw_b2_dsc}" "${_tw_b2_tree}"
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "dpkg-source could not unpack ${_tw_b2_dsc}:\n${_out}")
  endif()
  foreach(_p ${_tw_b2_patches})
    execute_process(COMMAND patch -p1 --forward --silent -i "${_p}" WORKING_DIRECTORY "${_tw_b2_tree}"
                    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    if(NOT _rc EQUAL 0)
      file(REMOVE_RECURSE "${_tw_b2_tree}")
      message(FATAL_ERROR "${_p} does not apply to ${_tw_b2_dsc}:\n${_out}")
    endif()
  endforeach()
  file(WRITE "${_tw_b2_tree}/.tw-stamp" "${_tw_b2_stamp}")
  get_filename_component(_n "${_tw_b2_dsc}" NAME)
  message(STATUS "Box2D from ${_n}, patched, in ${_tw_b2_tree}")
endif()

file(GLOB _tw_b2_src "${_tw_b2_tree}/src/*/*.cpp")
add_library(box2d STATIC ${_tw_b2_src} "${CMAKE_CURRENT_LIST_DIR}/portable-physics/b2_portable_math.cpp")
target_include_directories(box2d PUBLIC "${_tw_b2_tree}/include" PRIVATE "${_tw_b2_tree}/src")
target_include_directories(box2d PRIVATE "${CMAKE_CURRENT_LIST_DIR}/..")
# Box2D's own code is not held to the game's warning flags, nor checked by the sanitizers (as
# Debian's library was not): 2.4.1 reads a joint's type after running its destructor
# (b2Joint::Destroy), which the undefined-behaviour checks stop at.
get_target_property(_tw_b2_opts box2d COMPILE_OPTIONS)
if(_tw_b2_opts)
  list(FILTER _tw_b2_opts EXCLUDE REGEX "^-f(no-)?sanitize")
  set_target_properties(box2d PROPERTIES COMPILE_OPTIONS "${_tw_b2_opts}")
endif()
target_compile_options(box2d PRIVATE -w)
# reserve-broad-phase.patch: room for a match's pairs made at its start (Debian's library has none).
target_compile_definitions(box2d PUBLIC TW_BOX2D_RESERVE_BROAD_PHASE=1)
add_library(box2d::box2d ALIAS box2d)
