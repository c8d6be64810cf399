sorvanto_fuzz_target(SessionItems SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/SessionItems.cpp DEPS Session)
