sorvanto_fuzz_target(Paths SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Paths.cpp DEPS BaseOs)
