# Warnings, build-kind defines and sanitizers shared by every target of the project.
add_library(quorrin_options INTERFACE)
target_compile_options(quorrin_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
target_include_directories(quorrin_options INTERFACE ${PROJECT_SOURCE_DIR})

# Development builds log; Release builds write no log at all.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  target_compile_definitions(quorrin_options INTERFACE QUORRIN_RELEASE=1)
endif()

if(QUORRIN_SANITIZE)
  # clang 14 cannot assemble coroutines instrumented by -fsanitize=function ("Cannot represent a
  # difference across sections"), so that one check of the undefined-behaviour group is left out.
  target_compile_options(quorrin_options INTERFACE -fsanitize=address,undefined -fno-sanitize=function -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quorrin_options INTERFACE -fsanitize=address,undefined)
endif()

# quorrin_module(name SOURCES ... DEPS ... [PRIVATE_DEPS ...])
# One static library per engine/framework/game folder, named after the folder; include paths start at
# the repository root. Nothing registers itself at load time (each module lists its types in its
# registration function), so the linker may keep only what the program uses.
function(quorrin_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_link_libraries(${name} PUBLIC quorrin_options ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()
