sorvanto_fuzz_target(Wav SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Wav.cpp DEPS PlatformMiles)
