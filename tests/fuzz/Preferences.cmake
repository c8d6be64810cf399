sorvanto_fuzz_target(Preferences SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Preferences.cpp DEPS Preferences TestSupport)
