// Controllers built from a loaded .x file: one per root frame, an element per animated frame in
// pre-order, a track per key set of the kind its key type gives, with copies of the keys.
#include "Technology/Code/Vandrel/AnimManager/Controller.h"
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Only Hip and Knee are named by animations, so Body, Tail and the whole Still tree are there to
// be left out. Knee comes first in the set First although Hip precedes it in the tree, and Second
// names Hip again to make a duplicate.
const char* const FILE_TEXT = R"(xof 0303txt 0032
Frame Body {
  Frame Hip { Frame Knee { } }
  Frame Tail { }
}
Frame Still { Frame Rock { } }
AnimationSet First {
  Animation { { Knee }
    AnimationKey { 0; 2; 0; 4; 1,0,0,0;;, 4800; 4; 0,1,0,0;;; }
    AnimationKey { 1; 1; 2400; 3; 1,2,3;;; }
    AnimationKey { 2; 1; 0; 3; 2,2,2;;; }
    AnimationKey { 4; 1; 9600; 16; 1,0,0,0, 0,1,0,0, 0,0,1,0, 4,5,6,1;;; }
  }
  Animation { { Hip } AnimationKey { 1; 1; 0; 3; 9,9,9;;; } }
}
AnimationSet Second {
  Animation { { Hip } AnimationKey { 1; 1; 0; 3; 7,7,7;;; } }
}
)";

// Takes the controllers into counted handles, as their owner would.
std::vector<Vandrel::RefPtr<AnimSystem::Controller>> Own(const std::vector<AnimSystem::Controller*>& built)
{
    // The handles keep the controllers alive while the returned vector lives, so a test must hold
    // the vector as long as it looks at elements found through it.
    std::vector<Vandrel::RefPtr<AnimSystem::Controller>> owned;
    for (AnimSystem::Controller* controller : built)
        owned.emplace_back(controller);
    return owned;
}

// Loads the animations alone and returns the controllers in the order of the root frames. The text
// buffer ends with this call, so what the tests read later has to live in the loader or in the
// controllers.
std::vector<Vandrel::RefPtr<AnimSystem::Controller>> Build(XLoader& loader)
{
    const std::string text = FILE_TEXT;
    loader.LoadFromMemory(text.data(), text.size(), "walk.x", XLoader::LOAD_ANIMATIONS);
    std::vector<AnimSystem::Controller*> built;
    loader.BuildControllers(built);
    return Own(built);
}

TEST(XLoaderControllersTest, OneControllerPerRootFrameWithAnElementPerAnimatedFrame)
{
    XLoader loader;
    const auto controllers = Build(loader);
    // Body and Still are the two root frames. Hip, Knee, Tail and Rock are nested, so they get no
    // controller of their own.
    ASSERT_EQ(controllers.size(), 2u);
    const auto& elements = controllers[0]->GetElements();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_NE(controllers[0]->FindElement("Hip"), nullptr);
    EXPECT_NE(controllers[0]->FindElement("Knee"), nullptr);
    EXPECT_EQ(controllers[0]->FindElement("Tail"), nullptr);
    EXPECT_EQ(controllers[0]->FindElement("Body"), nullptr);
    // A root frame with nothing animated below it still has its controller.
    EXPECT_TRUE(controllers[1]->GetElements().empty());
    // The longest track ends at 2 seconds (9600 ticks).
    EXPECT_EQ(controllers[0]->myDuration, 2.0f);
}

TEST(XLoaderControllersTest, TracksFollowTheKeySetsWithCopiesOfTheirKeys)
{
    // The loader sits on the heap so that it can be destroyed halfway through the test while the
    // controllers live on.
    auto loader = std::make_unique<XLoader>();
    const auto controllers = Build(*loader);
    AnimSystem::ControlledElement* knee = controllers[0]->FindElement("Knee");
    ASSERT_NE(knee, nullptr);
    // Building leaves the target unset, and the element is known by its frame name alone.
    EXPECT_EQ(knee->myTarget, nullptr);
    // The animation keeps a handle to the element made from it. Animation 0 of the set is the Knee
    // one, and this has to be checked before the loader goes.
    EXPECT_EQ(loader->GetAnimationSet(0)->GetAnimation(0)->GetElement().Get(), knee);
    loader.reset();  // the keys are the controller's own

    const auto& tracks = knee->GetTracks();
    ASSERT_EQ(tracks.size(), 4u);
    // The tracks follow the order of the AnimationKey blocks, whose key types are 0, 1, 2 and 4.
    // Only the rotation block holds two keys.
    const int32_t kinds[4] = {AnimSystem::Rotation, AnimSystem::Position, AnimSystem::Scale, AnimSystem::Matrix};
    const size_t counts[4] = {2, 1, 1, 1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tracks[i].myType, kinds[i]) << i;
        EXPECT_EQ(tracks[i].GetKeys().size(), counts[i]) << i;
    }
    const AnimKeys::Key& turn = *tracks[0].GetKeys()[1];
    // The second rotation key stands at 4800 ticks, and 4800 ticks make one second. Its four
    // values keep the order of the file: 0, 1, 0, 0.
    EXPECT_EQ(turn.time, 1.0f);
    ASSERT_EQ(turn.count, 4u);
    EXPECT_EQ(turn.values[0], 0.0f);
    EXPECT_EQ(turn.values[1], 1.0f);
    const AnimKeys::Key& move = *tracks[1].GetKeys()[0];
    // 2400 ticks / 4800 = 0.5 seconds.
    EXPECT_EQ(move.time, 0.5f);
    EXPECT_EQ(move.values[2], 3.0f);
    const AnimKeys::Key& matrix = *tracks[3].GetKeys()[0];
    ASSERT_EQ(matrix.count, 16u);
    // The last four numbers of the matrix, 4,5,6,1, are elements 12 to 15, so the translation is
    // read from 12 to 14.
    EXPECT_EQ(matrix.values[12], 4.0f);
    EXPECT_EQ(matrix.values[14], 6.0f);
}

TEST(XLoaderControllersTest, TheFirstAnimationOfAFramesNameWins)
{
    XLoader loader;
    const auto controllers = Build(loader);
    const AnimSystem::ControlledElement* hip = controllers[0]->FindElement("Hip");
    ASSERT_NE(hip, nullptr);
    // Both sets animate Hip, with 9,9,9 in First and 7,7,7 in Second. A single track holding 9
    // shows that the second animation is neither merged in nor put in place of the first.
    ASSERT_EQ(hip->GetTracks().size(), 1u);
    EXPECT_EQ(hip->GetTracks()[0].GetKeys()[0]->values[0], 9.0f);
    // The animation that lost gets no element, so its handle stays empty.
    EXPECT_FALSE(loader.GetAnimationSet(1)->GetAnimation(0)->GetElement());
    // A second build makes new elements, and the animations keep the newest.
    std::vector<AnimSystem::Controller*> again;
    loader.BuildControllers(again);
    const auto owned = Own(again);
    EXPECT_EQ(loader.GetAnimationSet(0)->GetAnimation(1)->GetElement().Get(), owned[0]->FindElement("Hip"));
    // The controllers of the first build are still held here, so hip is a live object and its
    // address cannot have been reused for the new element.
    EXPECT_NE(owned[0]->FindElement("Hip"), hip);
}

TEST(XLoaderControllersTest, AnAnimationWithoutAFrameMatchesOnlyAnUnnamedFrame)
{
    XLoader loader;
    // The root frame has no name and its child has one. The animation refers to no frame, so its
    // frame name is empty and equals that of the root.
    const std::string text = "xof 0303txt 0032\nFrame { Frame Named { } }\n"
                             "AnimationSet { Animation { AnimationKey { 1; 1; 0; 3; 1,1,1;;; } } }\n";
    loader.LoadFromMemory(text.data(), text.size(), "a.x", XLoader::LOAD_ANIMATIONS);
    std::vector<AnimSystem::Controller*> built;
    loader.BuildControllers(built);
    const auto controllers = Own(built);
    ASSERT_EQ(controllers.size(), 1u);
    // One element means that the child called Named was not taken for a match.
    ASSERT_EQ(controllers[0]->GetElements().size(), 1u);
    EXPECT_EQ(controllers[0]->GetElements()[0]->GetName(), "");
}

} // namespace
