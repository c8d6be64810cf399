sorvanto_fuzz_target(Parser SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Parser.cpp DEPS Preferences TestSupport)
