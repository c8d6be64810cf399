sorvanto_fuzz_target(Jpeg SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Jpeg.cpp DEPS BaseImageHandler)
