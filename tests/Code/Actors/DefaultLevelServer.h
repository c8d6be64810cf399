// A default level of the installation, named by the test's parameter, for a server-side arena
// that loads no models, with the installation's preferences.
#pragma once
#include "Code/Actors/LevelKeys.h"
#include "Code/Effects/EffectManager.h"
#include "Code/Game/LevelTable.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "tests/Code/Actors/ArenaFixture.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

namespace ActorsTests {

class DefaultLevelServer : public ::testing::TestWithParam<int> {
protected:
    DefaultLevelServer()
    {
        CommandLine::Set("");
        PreferenceLoader::Instance().LoadFile("Config/Preferences");
        // No models: the arena is the server's and draws nothing.
        myOptions.SetBool("Thing", 3, false);
        myOptions.SetBool("Object", 1, false);
        LevelType::Set(LevelType::NONE);
        myHost.myLevelPath = LevelTable::FindPath(LevelTable::GetLevelName(GetParam()));
    }
    ~DefaultLevelServer() override
    {
        GetEffectManager().Clear();
        CommandLine::Set("");
        LevelType::Set(LevelType::TIMED);
    }

    const Support::CurrentDir myInstall { SORVANTO_INSTALL };
    WorldTests::OptionScope myOptions;
    RecordingHost myHost;
};

} // namespace ActorsTests
