sorvanto_fuzz_target(GameData SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/GameData.cpp DEPS Game)
