# Cross build for 64-bit ARM Linux with Debian's cross compilers (g++-aarch64-linux-gnu).
#
# The arm64 libraries come from a sysroot: Debian's arm64 packages unpacked into a folder (what
# scripts/test-arm64 makes in build/sysroot-arm64), so that the host's own packages are never
# touched. Point TW_AARCH64_SYSROOT (cache or environment) elsewhere to use another one; set it to
# "/" when the :arm64 packages are installed through dpkg's multiarch instead.
#
# Programs built here run under qemu-aarch64 with the same sysroot, for CTest and for the test
# discovery at build time alike.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT TW_AARCH64_SYSROOT)
  if(DEFINED ENV{TW_AARCH64_SYSROOT})
    set(TW_AARCH64_SYSROOT "$ENV{TW_AARCH64_SYSROOT}")
  else()
    get_filename_component(TW_AARCH64_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../../build/sysroot-arm64"
                           ABSOLUTE)
  endif()
endif()
# try_compile projects read this file again and need the same answer.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TW_AARCH64_SYSROOT)

if(NOT TW_AARCH64_SYSROOT STREQUAL "/")
  if(NOT EXISTS "${TW_AARCH64_SYSROOT}/usr/lib/aarch64-linux-gnu")
    message(FATAL_ERROR "No arm64 sysroot at ${TW_AARCH64_SYSROOT}; scripts/test-arm64 makes one.")
  endif()
  # The cross compiler keeps its own C and C++ runtime headers first and adds the sysroot's
  # multiarch folders after them, so the libraries' headers and .so files come from the sysroot.
  set(CMAKE_SYSROOT "${TW_AARCH64_SYSROOT}")
  set(CMAKE_FIND_ROOT_PATH "${TW_AARCH64_SYSROOT}")
  # Shared libraries in the sysroot name their own dependencies by soname only.
  set(_rpath_link "")
  foreach(_dir lib/aarch64-linux-gnu usr/lib/aarch64-linux-gnu)
    string(APPEND _rpath_link " -Wl,-rpath-link,${TW_AARCH64_SYSROOT}/${_dir}")
  endforeach()
  set(CMAKE_EXE_LINKER_FLAGS_INIT "${_rpath_link}")
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_rpath_link}")
  # ccache's base_dir makes the sysroot a relative path inside CMake's compiler checks, and CMake
  # then misreads the compiler's include folders: the sysroot's /usr/include would be passed
  # ahead of the C++ library's own headers. The checks run without it; the build keeps it.
  unset(ENV{CCACHE_BASEDIR})
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "${TW_AARCH64_SYSROOT}")
  set(ENV{PKG_CONFIG_LIBDIR}
      "${TW_AARCH64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${TW_AARCH64_SYSROOT}/usr/share/pkgconfig")
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${TW_AARCH64_SYSROOT}")
else()
  set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
endif()

# Headers, libraries and CMake package files only from the target; programs from the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
