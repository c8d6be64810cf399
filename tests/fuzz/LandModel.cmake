sorvanto_fuzz_target(LandModel SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/LandModel.cpp DEPS World TestSupport)
