sorvanto_fuzz_target(NetMemoryReader SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/NetMemoryReader.cpp DEPS NetworkPure)
