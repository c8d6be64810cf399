sorvanto_fuzz_target(Tga SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Tga.cpp DEPS BaseImageHandler)
