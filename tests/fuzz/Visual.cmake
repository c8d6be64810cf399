sorvanto_fuzz_target(Visual SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Visual.cpp DEPS VandrelUtility TestSupport)
