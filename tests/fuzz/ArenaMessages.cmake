sorvanto_fuzz_target(ArenaMessages SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/ArenaMessages.cpp DEPS Actors)
