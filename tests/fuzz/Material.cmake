sorvanto_fuzz_target(Material SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Material.cpp DEPS VandrelUtility TestSupport)
