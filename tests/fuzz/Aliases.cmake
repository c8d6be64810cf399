sorvanto_fuzz_target(Aliases SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Aliases.cpp DEPS BaseOs)
