sorvanto_fuzz_target(UiReader SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/UiReader.cpp DEPS Ui TestSupport)
