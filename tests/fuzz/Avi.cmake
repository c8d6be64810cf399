sorvanto_fuzz_target(Avi SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Avi.cpp DEPS PlatformDirectShow)
