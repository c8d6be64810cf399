# Helpers shared by every folder's CMakeLists.

# sorvanto_library(<name> [DEPS <lib>...] [SYSTEM_DEPS <lib>...])
# One static library from every source file in the calling folder. Warnings stay at zero.
function(sorvanto_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
  set_property(GLOBAL APPEND PROPERTY SORVANTO_LIBRARIES ${name})
endfunction()

# sorvanto_fuzz_target(<name> SOURCE <file> DEPS <lib>...)
# A fuzz target is a LLVMFuzzerTestOneInput function. Under g++ it links our small driver
# and runs its seed corpus (tests/fuzz/corpus/<name>) as a test; with SORVANTO_LIBFUZZER
# it links libFuzzer for real fuzzing runs.
function(sorvanto_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  # The seed runs look for what the sanitizers catch; an optimised build leaves them out.
  if(NOT SORVANTO_LIBFUZZER AND NOT SORVANTO_FUZZ_SEEDS)
    return()
  endif()
  set(target Fuzz${name})
  if(SORVANTO_LIBFUZZER)
    add_executable(${target} ${ARG_SOURCE})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${target} ${ARG_SOURCE} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzDriver.cpp)
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  set(corpus ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${name})
  if(NOT SORVANTO_LIBFUZZER)
    add_test(NAME fuzz.${name} COMMAND ${target} ${corpus})
  endif()
endfunction()

# sorvanto_link_whole(<target>)
# Links every library of ours, each one whole: preference blocks, effect factories and UI
# types register themselves from static initialisers in files that nothing else may call,
# and a plain static link would drop them. Call after every library folder was added.
function(sorvanto_link_whole target)
  get_property(libraries GLOBAL PROPERTY SORVANTO_LIBRARIES)
  set(archives)
  foreach(lib IN LISTS libraries)
    list(APPEND archives $<TARGET_FILE:${lib}>)
  endforeach()
  target_link_libraries(${target} PRIVATE ${libraries})
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
endfunction()

# sorvanto_link_map(<target>)
# After each link, writes <program>.map beside the program: its code symbols in address order
# with the library and object file of each, which the crash translator reads to name the
# function that faulted (cmake/LinkMap.cmake gives the layout).
function(sorvanto_link_map target)
  target_link_options(${target} PRIVATE "LINKER:-Map=$<TARGET_FILE:${target}>.ldmap")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DLDMAP=$<TARGET_FILE:${target}>.ldmap
      -DNM=${CMAKE_NM} -P ${PROJECT_SOURCE_DIR}/cmake/LinkMap.cmake
    VERBATIM)
endfunction()
