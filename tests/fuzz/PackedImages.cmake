sorvanto_fuzz_target(PackedImages SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/PackedImages.cpp DEPS Ui TestSupport)
