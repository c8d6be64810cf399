sorvanto_fuzz_target(MapFile SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/MapFile.cpp DEPS BaseOs)
