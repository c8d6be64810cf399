sorvanto_fuzz_target(IFF SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/IFF.cpp DEPS BaseOs TestSupport)
