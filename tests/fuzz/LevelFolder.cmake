sorvanto_fuzz_target(LevelFolder SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/LevelFolder.cpp DEPS World TestSupport)
