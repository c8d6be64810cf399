// Animation list files: what a valid file gives, and every fault with its exact message.
#include "Technology/Code/Vandrel/AnimManager/AnimList.h"

#include "Technology/Code/Base/Os/Exception.h"
#include "tests/Support/MemoryFile.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AnimSystem::AnimList;

// Stands as a label in the messages when a test reads from memory, so the expected texts below
// spell it out. The missing-file case does open it, and needs that no such file exists under the
// working directory.
const char* const PATH = "models/gub/animlist.animlist";

// Parses text held in memory, so that the tests need no file on disk; the path serves for
// messages.
void Read(AnimList& list, const std::string& text, const std::string& path = PATH)
{
    Support::MemoryFile file(text);
    list.Read(file, path);
}

// The exception that reading text throws; an empty message when it throws none.
Exception ReadFault(const std::string& text)
{
    // The list is local and goes with the call, so a test that checks what a failed read left
    // behind has to keep a list of its own.
    AnimList list;
    try {
        Read(list, text);
    } catch (const Exception& error) {
        return error;
    }
    return Exception();
}

// The exception of loading PATH, which names no file.
Exception MissingFileFault()
{
    AnimList list;
    try {
        // Load is used here because it looks the file up by its path, while Read is handed a file
        // that is already open.
        list.Load(PATH);
    } catch (const Exception& error) {
        return error;
    }
    return Exception();
}

// Builds the long inputs for the limit tests; zero times gives an empty string.
std::string Repeated(const std::string& text, const size_t times)
{
    std::string all;
    for (size_t i = 0; i < times; ++i)
        all += text;
    return all;
}

TEST(AnimListTest, TheExampleFileReadsIntoItsAnimsSourcesAndMarks)
{
    AnimList list;
    Read(list, R"(anim
{
  id 0
  name idle
  source { filename idle.x repeat loop }
}
anim
{
  id 1
  name jump
  source
  {
    filename jump.x
    repeat none
    ntag { frame 12 type 1 param 0 }
    ntag { time 0.5 type 2 param 7 }
  }
}
)");
    ASSERT_EQ(list.GetAnims().size(), 2u);
    const AnimList::Anim* const idle = list.FindByName("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->myId, 0);
    ASSERT_EQ(idle->mySources.size(), 1u);
    EXPECT_EQ(idle->mySources[0].myFilename, "idle.x");
    // The word loop is stored as 1 and none as 0.
    EXPECT_EQ(idle->mySources[0].myRepeat, 1);
    EXPECT_TRUE(idle->mySources[0].myNtags.empty());

    const AnimList::Anim* const jump = list.FindById(1);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->myName, "jump");
    EXPECT_EQ(jump->mySources[0].myRepeat, 0);
    ASSERT_EQ(jump->mySources[0].myNtags.size(), 2u);
    const AnimList::Ntag& byFrame = jump->mySources[0].myNtags.front();
    EXPECT_EQ(byFrame.myFrame, 12);
    // A mark is placed by frame or by time, and the one not given stays at -1, which is how a
    // reader tells which of the two applies.
    EXPECT_EQ(byFrame.myTime, -1.0f);
    EXPECT_EQ(byFrame.myType, 1);
    EXPECT_EQ(byFrame.myParam, 0);
    const AnimList::Ntag& byTime = jump->mySources[0].myNtags.back();
    EXPECT_EQ(byTime.myFrame, -1);
    EXPECT_EQ(byTime.myTime, 0.5f);
    EXPECT_EQ(byTime.myType, 2);
    EXPECT_EQ(byTime.myParam, 7);

    EXPECT_EQ(list.FindById(2), nullptr);
    // Names are matched by exact case, although the keywords of the file are not.
    EXPECT_EQ(list.FindByName("Idle"), nullptr);
}

TEST(AnimListTest, AnEmptyFileGivesAnEmptyList)
{
    AnimList list;
    Read(list, "");
    Read(list, "  // nothing but a comment\n");
    EXPECT_TRUE(list.GetAnims().empty());
}

TEST(AnimListTest, ItemsComeInAnyOrderInAnyCaseAndTheLastValueWins)
{
    AnimList list;
    // Keywords may be in capitals and values may be quoted, which is how a name or filename can
    // hold a space. Items given twice, such as id 3 and then id 4, keep the later value.
    Read(list, R"(ANIM { Source { Repeat "loop" FileName "a b.x" filename walk.x } NAME first id 3 name "walk fast" id 4
  source { ntag { param 9 type 0 time 0.25 type 5 } filename run.x ntag { type 0 frame 0 } } })");
    ASSERT_EQ(list.GetAnims().size(), 1u);
    const AnimList::Anim& anim = list.GetAnims()[0];
    EXPECT_EQ(anim.myId, 4);
    EXPECT_EQ(anim.myName, "walk fast");
    ASSERT_EQ(anim.mySources.size(), 2u);
    EXPECT_EQ(anim.mySources[0].myFilename, "walk.x");
    EXPECT_EQ(anim.mySources[0].myRepeat, 1);
    EXPECT_EQ(anim.mySources[1].myFilename, "run.x");
    // The second source names no repeat, and that counts as none.
    EXPECT_EQ(anim.mySources[1].myRepeat, 0);
    ASSERT_EQ(anim.mySources[1].myNtags.size(), 2u);
    EXPECT_EQ(anim.mySources[1].myNtags.front().myType, 5);
    EXPECT_EQ(anim.mySources[1].myNtags.front().myParam, 9);
    // A mark without a param carries 0.
    EXPECT_EQ(anim.mySources[1].myNtags.back().myParam, 0);
    EXPECT_EQ(list.FindByName("walk fast"), &anim);
}

TEST(AnimListTest, SecondLoadsAppendAndCheckAgainstWhatIsThere)
{
    AnimList list;
    Read(list, "anim { id 0 name idle source { filename idle.x } }");
    Read(list, "anim { id 1 name walk source { filename walk.x } }");
    ASSERT_EQ(list.GetAnims().size(), 2u);
    EXPECT_EQ(list.FindById(1)->myName, "walk");
    // The id was taken by an earlier read, so the check covers the whole list and not just the
    // file being read.
    EXPECT_THROW(Read(list, "anim { id 1 name run source { filename run.x } }"), Exception);
}

TEST(AnimListTest, AnimsBeforeAFaultStayAndTheFaultyOneIsDropped)
{
    AnimList list;
    // The second anim has no source, so it fails. A fault does not undo the read: what was
    // complete before it stays in the list, and a caller that wants all or nothing has to discard
    // the list.
    EXPECT_THROW(Read(list, "anim { id 0 name idle source { filename idle.x } } anim { id 1 name walk }"), Exception);
    ASSERT_EQ(list.GetAnims().size(), 1u);
    EXPECT_EQ(list.FindById(1), nullptr);
}

// One faulty text and the complete message it must give.
struct FaultCase {
    // Null: the file is missing.
    const char* myText;
    // Compared whole, including the line break at its end.
    const char* myMessage;
    // The message alone, or also the source file and line of the throw.
    bool myNamesSource;
};

TEST(AnimListTest, EveryFaultThrowsItsMessage)
{
    // Goes in front of the faulty texts, so that id 0 and the name idle are already taken when the
    // duplicate cases are read.
    const std::string valid = "anim { id 0 name idle source { filename idle.x } }\n";
    // Unset numbers are -1 and are reported that way: a mark with neither frame nor time gives
    // frame index '-1', and one without a type gives type '-1'. For the same reason an id of -1
    // written in the file counts as missing, while -2 is called invalid. Unlike the keywords, the
    // repeat value is matched by case, so Loop is refused.
    const FaultCase cases[] = {
        { "anim { id 1 speed 2 }",
            "AnimSystem::AnimList::Load - unknown token 'speed' found in 'models/gub/animlist.animlist' while parsing an "
            "anim block\n",
            false },
        { "anim { id 1 name a source { filename a.x 7 } }",
            "AnimSystem::AnimList::Load - unknown token '7' found in 'models/gub/animlist.animlist' while parsing a source "
            "block\n",
            false },
        { "anim { id 1 name a source { filename a.x ntag { type 1 \"frame\" 2 } } }",
            "AnimSystem::AnimList::Load - unknown token 'frame' found in 'models/gub/animlist.animlist' while parsing a ntag "
            "block\n",
            false },
        { "anim { id 1 name a source { filename a.x repeat Loop } }",
            "AnimSystem::AnimList::Load - unexpected repeat value 'Loop' in file 'models/gub/animlist.animlist'\n", false },
        { "anim { id 1 name jump source { filename jump.x ntag { type 3 } } }",
            "AnimSystem::AnimList::Load - invalid frame index '-1' in ntag block for animation source 'jump.x' in source "
            "block for anim 'jump' in file 'models/gub/animlist.animlist'\n",
            false },
        // The names are those read so far.
        { "anim { id 1 source { ntag { frame -2 time -0.5 type 1 } filename jump.x } name jump }",
            "AnimSystem::AnimList::Load - invalid frame index '-2' in ntag block for animation source '' in source block "
            "for anim '' in file 'models/gub/animlist.animlist'\n",
            false },
        { "anim { id 1 name jump source { filename jump.x ntag { frame 4 time 0.5 param 2 } } }",
            "AnimSystem::AnimList::Load - invalid notification type '-1' in ntag block for animation source 'jump.x' in "
            "source block for anim 'jump' in file 'models/gub/animlist.animlist'\n",
            false },
        { "anim { id 1 name jump source { ntag { frame 4 type 1 } } }",
            "AnimSystem::AnimList::Load - missing filename in source block for anim 'jump' in file "
            "'models/gub/animlist.animlist'\n",
            false },
        { "anim { name jump source { filename jump.x } }",
            "AnimSystem::AnimList::Load - missing id in anim block in file 'models/gub/animlist.animlist'\n", false },
        { "anim { id -1 name jump source { filename jump.x } }",
            "AnimSystem::AnimList::Load - missing id in anim block in file 'models/gub/animlist.animlist'\n", false },
        { "anim { id 1 source { filename jump.x } }",
            "AnimSystem::AnimList::Load - missing name in anim block in file 'models/gub/animlist.animlist'\n", false },
        { "anim { id 4 name walk }",
            "AnimSystem::AnimList::Load - animation with id '4' and name 'walk' has no animation source\n", false },
        { "anim { id 0 name walk source { filename walk.x } }",
            "AnimSystem::AnimList::Add - an animation with id 0 already exists\n", false },
        // A used id is reported before a used name.
        { "anim { id 0 name idle source { filename walk.x } }",
            "AnimSystem::AnimList::Add - an animation with id 0 already exists\n", false },
        { "anim { id 1 name idle source { filename walk.x } }",
            "AnimSystem::AnimList::Add - an animation with name idle already exists\n", false },
        { nullptr, "AnimSystem::AnimList::Load - file 'models/gub/animlist.animlist' does not exist\n", true },
        { "anim { id 3", "AnimSystem::AnimList::Load - unexpected end of file in 'models/gub/animlist.animlist'\n", true },
        { "anim { id 3 name a source { filename a.x ntag { type 1",
            "AnimSystem::AnimList::Load - unexpected end of file in 'models/gub/animlist.animlist'\n", true },
        // Ids and counts are bounded.
        { "anim { id -2 name a source { filename a.x } }",
            "AnimSystem::AnimList::Load - invalid id '-2' in anim block in file 'models/gub/animlist.animlist'\n", false },
        { "anim { id 65536 name a source { filename a.x } }",
            "AnimSystem::AnimList::Load - invalid id '65536' in anim block in file 'models/gub/animlist.animlist'\n",
            false },
    };
    for (const FaultCase& fault : cases) {
        SCOPED_TRACE(fault.myText ? fault.myText : "no file");
        // A null text cannot be appended to the valid anim, so the row for the missing file goes
        // through Load instead.
        const Exception error = fault.myText ? ReadFault(valid + fault.myText) : MissingFileFault();
        EXPECT_EQ(error.GetMessage(), fault.myMessage);
        // The expected flag is negated because the left side asks whether the source file is
        // absent. Rows marked true must carry it, and the others must leave it empty.
        EXPECT_EQ(error.GetFile().empty(), !fault.myNamesSource);
    }
}

TEST(AnimListTest, CountsAreBoundedByTheirOwnMessages)
{
    const std::string source = "source { filename a.x } ";
    // Exactly the limit must read without a fault, for which ReadFault gives an empty message; one
    // more must throw. Testing both sides pins the bound itself.
    EXPECT_EQ(ReadFault("anim { id 1 name a " + Repeated(source, AnimList::MAX_SOURCES) + " }").GetMessage(), "");
    EXPECT_EQ(ReadFault("anim { id 1 name a " + Repeated(source, AnimList::MAX_SOURCES + 1) + " }").GetMessage(),
        "AnimSystem::AnimList::Load - more than 64 sources in anim block in file 'models/gub/animlist.animlist'\n");

    // The smallest valid mark, so that the number of marks is the sole thing that can fail.
    const std::string ntag = "ntag { frame 1 type 0 } ";
    EXPECT_EQ(ReadFault("anim { id 1 name a source { filename a.x " + Repeated(ntag, AnimList::MAX_NTAGS) + " } }")
                  .GetMessage(),
        "");
    EXPECT_EQ(ReadFault("anim { id 1 name a source { filename a.x " + Repeated(ntag, AnimList::MAX_NTAGS + 1) + " } }")
                  .GetMessage(),
        "AnimSystem::AnimList::Load - more than 1024 ntag blocks for animation source 'a.x' in source block for anim 'a' "
        "in file 'models/gub/animlist.animlist'\n");

    std::string anims;
    // The bound is inclusive, so this writes one anim more than the limit, with ids from 0 to
    // 1024. Ids and names are all different, or a duplicate would be reported before the count.
    for (size_t id = 0; id <= AnimList::MAX_ANIMS; ++id)
        anims += "anim { id " + std::to_string(id) + " name n" + std::to_string(id) + " source { filename a.x } }\n";
    AnimList list;
    // ReadFault would throw the list away, and the test still needs it to count what was kept.
    try {
        Read(list, anims);
        ADD_FAILURE() << "no fault";
    } catch (const Exception& error) {
        EXPECT_EQ(error.GetMessage(), "AnimSystem::AnimList::Add - more than 1024 animations\n");
    }
    // The anims up to the limit stay, and the one past it is refused.
    EXPECT_EQ(list.GetAnims().size(), AnimList::MAX_ANIMS);
}

TEST(AnimListTest, ValidMarksNeedATypeAndAFrameOrATime)
{
    AnimList list;
    // Zero is a proper value for a frame, a time and a type; what counts as unset is -1. A check
    // that took 0 as missing would refuse all three marks.
    Read(list, "anim { id 0 name a source { filename a.x ntag { time 0.25 type 0 } ntag { frame 0 type 2 } "
               "ntag { time 0 type 0 } } }");
    EXPECT_EQ(list.GetAnims()[0].mySources[0].myNtags.size(), 3u);
}

TEST(AnimListTest, AnythingButTheAnimKeywordAtTheTopIsTheParsersError)
{
    // Quotes turn a keyword into plain text, so "anim" in quotes does not open a block, although
    // values such as names may be quoted.
    for (const char* const text : { "bogus { }", "\"anim\" { id 0 name a source { filename a.x } }", "{ }" }) {
        SCOPED_TRACE(text);
        const std::string message = ReadFault(text).GetMessage();
        // Searching backwards from position 0 can match just the beginning, so this checks what
        // the message starts with. The rest is the parser's own wording, of which the next check
        // asks for one phrase.
        EXPECT_EQ(message.rfind("Error parsing 'models/gub/animlist.animlist'", 0), 0u) << message;
        EXPECT_NE(message.find("Expected 'anim'"), std::string::npos) << message;
    }
}

TEST(AnimListTest, LoadReadsTheFile)
{
    // The folder has to outlive the load, since the file lies in it.
    Support::TempDir folder;
    const std::string path = folder.Write("animlist.animlist", "anim { id 2 name idle source { filename idle.x } }");
    AnimList list;
    // Goes through a real file on disk, where the other successful reads in these tests come from
    // memory.
    list.Load(path);
    ASSERT_NE(list.FindById(2), nullptr);
}

} // namespace
