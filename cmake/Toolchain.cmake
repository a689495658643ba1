# Compiler launcher, warnings and sanitizers shared by every target.

find_program(ZQ_CCACHE ccache)
if(ZQ_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${ZQ_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ZQ_CCACHE})
endif()

add_compile_options(-Wall -Wextra)

if(ZQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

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
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
