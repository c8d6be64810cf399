sorvanto_fuzz_target(Properties SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Properties.cpp DEPS World TestSupport)
