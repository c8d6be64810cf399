sorvanto_fuzz_target(AnimList SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/AnimList.cpp DEPS AnimManager TestSupport)
