sorvanto_fuzz_target(CarRecords SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/CarRecords.cpp DEPS World)
