sorvanto_fuzz_target(Model SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Model.cpp DEPS BaseGeometry TestSupport)
