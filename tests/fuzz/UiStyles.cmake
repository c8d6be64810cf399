sorvanto_fuzz_target(UiStyles SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/UiStyles.cpp DEPS Ui TestSupport)
