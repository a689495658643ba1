# Compiler launcher, linker, warnings, sanitizers and batching shared by every
# target.

find_program(ZQ_CCACHE ccache)
if(ZQ_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${ZQ_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ZQ_CCACHE})
endif()

add_compile_options(-Wall -Wextra)
# Warnings as errors: the dev preset, which scripts/test and CI build, sets
# it, so a new warning fails the build there.
option(ZQ_WERROR "Treat compiler warnings as errors" OFF)
if(ZQ_WERROR)
  add_compile_options(-Werror)
endif()

if(ZQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build instruments every library for libFuzzer's coverage and runs
# it under ASan and UBSan; only the fuzz targets link the fuzzer's own main
# (-fsanitize=fuzzer, fuzz/CMakeLists.txt).
if(ZQ_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZQ_FUZZ needs clang (the fuzz preset sets it)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined
                      -fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/sanitizer-ignorelist.txt)
  add_link_options(-fsanitize=address,undefined)
endif()

# Programs link with lld where the toolchain has it, and as position-dependent
# executables (-no-pie), which start without first relocating the pointers
# in their own data; each test program is started several times a run.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZQ_HAVE_LLD)
if(ZQ_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)

# Each target compiles its sources in batches of sixteen (one translation unit
# per batch), so the headers are read and their inline code generated once
# per batch instead of once per file. A file's private names (its anonymous
# namespace) therefore share a scope with the other files of its target: keep
# them distinct, and put a helper that two files need in a header. A test
# file keeps its fixtures and its tests in one anonymous namespace.
# ZQ_UNITY_BUILD=OFF compiles file by file.
option(ZQ_UNITY_BUILD "Compile the sources of each target in batches" ON)
if(ZQ_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()

# Xlib's headers define macros (None, Bool, Status) that break the names of
# whatever follows them in a batch: a source that includes them compiles on
# its own.
function(zq_compile_xlib_users_alone)
  foreach(source IN LISTS ARGN)
    file(STRINGS ${source} xlib REGEX "^#include <X11/" LIMIT_COUNT 1)
    if(xlib)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Every layer is one static library; an upward include fails because the
# lower target never sees the higher one's include path.
# A folder that holds no source yet makes no target. A program's entry
# (main.cpp) is never part of a layer.
function(zq_add_layer target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  zq_compile_xlib_users_alone(${sources})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
