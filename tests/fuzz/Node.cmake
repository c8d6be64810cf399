sorvanto_fuzz_target(Node SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Node.cpp DEPS NetworkPc)
