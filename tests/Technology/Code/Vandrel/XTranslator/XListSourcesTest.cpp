// The list controller's sources read by the .x loader: the first root frame's controller of each
// file, and files that give nothing to play refused by name.
#include "Code/World/Entity.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"
#include "Technology/Code/Vandrel/AnimManager/ListController.h"
#include "tests/Support/MemoryFile.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using AnimSystem::ListController;

// Two root frames: only the first one's animated frame goes to the list controller.
const char* const TWO_ROOTS_X = R"(xof 0303txt 0032
Frame Body { Frame Hip { } }
Frame Prop { }
AnimationSet move {
  Animation { { Hip } AnimationKey { 1; 2; 0; 3; 0,0,0;;, 9600; 3; 2,0,0;;; } }
  Animation { { Prop } AnimationKey { 1; 1; 0; 3; 5,5,5;;; } }
}
)";

// The registry is a single object shared by all tests, so the fixture points its directory at a
// temporary folder and restores it afterwards. The entities Body and Hip carry the frame names
// used in the .x texts, since animated frames find their targets by name.
class XListSourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old directory must be saved before the next line overwrites it.
        myDirectory = AnimRegistry::Instance().myDirectory;
        AnimRegistry::Instance().myDirectory = myFolder.Path().string();
        myRoot->SetName("Body");
        myHip->SetName("Hip");
        myRoot->AddChild(myHip);
    }
    void TearDown() override { AnimRegistry::Instance().myDirectory = myDirectory; }

    // The message of building a list controller over one source file.
    std::string Fault(const std::string& filename)
    {
        // The list is parsed outside the try block, so an exception caught below comes from
        // building the controller, which is when source files are loaded.
        AnimSystem::AnimList list;
        Support::MemoryFile file("anim { id 0 name a source { filename " + filename + " } }");
        list.Read(file, "animlist.animlist");
        try {
            Vandrel::RefPtr<ListController> lists(new ListController(list, myRoot.Get()));
        } catch (const Exception& error) {
            return error.GetMessage();
        }
        // An empty result means the controller was built without complaint.
        return std::string();
    }

    Support::TempDir myFolder;
    std::string myDirectory;
    Vandrel::RefPtr<Entity> myRoot { new Entity };
    Entity* myHip = new Entity;
};

TEST_F(XListSourcesTest, TheFirstRootFramesControllerPlaysTheSource)
{
    myFolder.Write("move.x", TWO_ROOTS_X);
    AnimSystem::AnimList list;
    // Frame 30 counts as one second, which is stored as a share of the two-second duration.
    Support::MemoryFile file("anim { id 3 name move source { filename move.x repeat none ntag { frame 30 type 0 } } }");
    list.Read(file, "animlist.animlist");
    Vandrel::RefPtr<ListController> lists(new ListController(list, myRoot.Get()));
    const ListController::State& move = *lists->FindState(3);
    ASSERT_EQ(move.myControllers.size(), 1u);
    AnimSystem::Controller& controller = *move.myControllers[0];
    // The file animates Hip and Prop, but Prop belongs to the second root frame, so Hip's element
    // is the only one.
    ASSERT_EQ(controller.GetElements().size(), 1u);
    EXPECT_EQ(controller.FindElement("Hip")->myTarget, myHip);
    // The last key is at 9600 ticks, and an .x file that sets no rate runs at 4800 ticks a second,
    // which makes 2 seconds.
    EXPECT_EQ(controller.myDuration, 2.0f);
    // The list's "repeat none" reaches the controller as loop mode 0.
    EXPECT_EQ(controller.GetLoopMode(), 0);
    // Frame 30 of a two-second animation is half-way.
    EXPECT_FLOAT_EQ(move.myAnim.mySources[0].myNtags.front().myTime, 0.5f);
}

TEST_F(XListSourcesTest, ASourceWithoutAnimationSetOrFrameOrFileIsRefusedByName)
{
    // One file has frames but no animation set, the other a set but no frames. Both are refused
    // with the same message, which carries the full path and ends in a line break.
    myFolder.Write("frames.x", "xof 0303txt 0032\nFrame Body { Frame Hip { } }\n");
    myFolder.Write("sets.x", "xof 0303txt 0032\nAnimationSet move { }\n");
    const std::string folder = myFolder.Path().string();
    EXPECT_EQ(Fault("frames.x"), "AnimSystem::ListController - animation source '" + folder + "/frames.x' holds no animation\n");
    EXPECT_EQ(Fault("sets.x"), "AnimSystem::ListController - animation source '" + folder + "/sets.x' holds no animation\n");
    EXPECT_EQ(Fault("none.x"), "File not found " + folder + "/none.x");
    // Refused sources must leave no controller registered, or later tests would find it in the
    // shared registry.
    EXPECT_TRUE(AnimRegistry::Instance().GetControllers().empty());
}

} // namespace
