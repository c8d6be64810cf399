// A display on one device kind over the engine globals, the generated installation made current,
// the "Animation" block's options set for the test, and the sample model built into the world list.
#pragma once
#include "Code/Preferences/Preferences.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Code/XConstructLoader/XConstructLoader.h"
#include "Technology/Code/Vandrel/AnimManager/AnimMeshMemory.h"
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"
#include "tests/Support/TestSupport.h"
#include "tests/Technology/Code/Vandrel/DeviceFrameTest.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ConstructTests {

constexpr const char* SAMPLE = "assets/samples/models/sample.x";
constexpr const char* SAMPLE_FOLDER = "assets/samples/models";

// The "Animation" options by position: ambient, diffuse, specular, emissive, sharpness, hierarchy.
enum AnimationOption { AMBIENT, DIFFUSE, SPECULAR, EMISSIVE, SHARPNESS, HIERARCHY };

class ConstructFixture : public EngineFrames::DeviceFrameTest {
protected:
    explicit ConstructFixture(const int32_t kind = Vandrel::DEVICE_KIND_HARDWARE) : DeviceFrameTest(kind) {}

    void SetUp() override
    {
        DeviceFrameTest::SetUp();
        theDisplay = &myDisplay;
        CreateResourceGlobals();
        AnimRegistry::Instance().myDirectory = SAMPLE_FOLDER;
        SetFloat(AMBIENT, 0.4f);
        SetFloat(DIFFUSE, 0.8f);
        SetFloat(SPECULAR, 0.0f);
        SetFloat(EMISSIVE, 0.0f);
        SetFloat(SHARPNESS, 0.0f);
        SetBool(HIERARCHY, true);
    }
    void TearDown() override
    {
        myKeeper.ReleaseObjects();
        myKeeper.ReleaseMeshCallbacks();
        for (Entity* const root : myListed)
            WorldEnv().RemoveWithChildren(root, true);
        for (Entity* const root : myUnlisted)
            delete root;
        for (auto it = myRestores.rbegin(); it != myRestores.rend(); ++it)
            (*it)();
        AnimRegistry::Instance().myDirectory.clear();
        DestroyResourceGlobals();
        theDisplay = nullptr;
        DeviceFrameTest::TearDown();
    }

    static Option& At(const AnimationOption position)
    {
        const Preferences& registry = Preferences::Instance();
        return *registry.Get(registry.FindBlock("Animation") + position);
    }
    void SetFloat(const AnimationOption position, const float value)
    {
        Option& option = At(position);
        myRestores.push_back([&option, old = option.GetFloat()] { option.SetFloat(old); });
        option.SetFloat(value);
    }
    void SetBool(const AnimationOption position, const bool value)
    {
        Option& option = At(position);
        myRestores.push_back([&option, old = option.GetBool()] { option.SetBool(old); });
        option.SetBool(value);
    }

    // Loads the file into loader and builds it; the fixture frees the tree.
    Entity* Build(XConstructLoader& loader, const std::string& path, const bool addToEnv)
    {
        loader.Load(path, XLoader::LOAD_MESHES);
        Entity* const root = loader.Build(addToEnv);
        (addToEnv ? myListed : myUnlisted).push_back(root);
        return root;
    }
    Entity* Build(const std::string& path = SAMPLE, const bool addToEnv = true)
    {
        XConstructLoader loader(&myDisplay, &myKeeper);
        return Build(loader, path, addToEnv);
    }

    // The first element of that name, breadth-first below (and including) root; null when none.
    static Vandrel::BaseElement* Find(Vandrel::BaseElement* const root, const std::string& name)
    {
        std::vector<Vandrel::BaseElement*> queue { root };
        for (size_t i = 0; i < queue.size(); ++i) {
            if (queue[i]->GetName() == name)
                return queue[i];
            queue.insert(queue.end(), queue[i]->myChildren.begin(), queue[i]->myChildren.end());
        }
        return nullptr;
    }

    // Frames go to HwFrames/ where the test runs, not into the installation.
    void SaveFrame(const HwFrames::Frame& frame) const
    {
        const Support::CurrentDir back(myTestDir);
        HwFrames::SavePng(frame);
    }

    std::filesystem::path myTestDir = std::filesystem::current_path();
    Support::CurrentDir myCurrent { SORVANTO_INSTALL };
    AnimMeshMemory myKeeper;
    std::vector<Entity*> myListed;
    std::vector<Entity*> myUnlisted;
    std::vector<std::function<void()>> myRestores;
};

} // namespace ConstructTests
