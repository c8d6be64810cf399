sorvanto_fuzz_target(XLoader SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/XLoader.cpp DEPS VandrelXTranslator)
