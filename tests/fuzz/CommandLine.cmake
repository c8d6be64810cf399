sorvanto_fuzz_target(CommandLine SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/CommandLine.cpp DEPS BaseOs)
