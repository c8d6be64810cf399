sorvanto_fuzz_target(XFile SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/XFile.cpp DEPS PlatformXFile)
