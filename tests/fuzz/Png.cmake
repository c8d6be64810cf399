sorvanto_fuzz_target(Png SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Png.cpp DEPS BaseImageHandler)
