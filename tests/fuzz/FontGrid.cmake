sorvanto_fuzz_target(FontGrid SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FontGrid.cpp DEPS Vandrel)
