sorvanto_fuzz_target(XModel SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/XModel.cpp DEPS VandrelXTranslator)
