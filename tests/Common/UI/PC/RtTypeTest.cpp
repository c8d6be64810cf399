// The UI type registry: exact-name lookups, the unknown entry, first registration kept, creation.
#include "Common/UI/PC/RtType.h"

#include "Common/UI/PC/Frame.h"
#include "tests/Common/UI/PC/UiFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Ui::RtType;

// Registered before main, as every creatable class is.
const RtType theProbe("UiTestProbe", 90);

TEST(RtTypeTest, LookupsMatchTheExactName)
{
    // An id of 0 means the unknown entry. Case and trailing spaces count, so "frame" and "Frame "
    // both miss, and so do "Widget" and "Obj", which are not registered.
    const struct {
        const char* name;
        int32_t id;
    } cases[] = { { "Frame", 3 }, { "Compound", 2 }, { "UiTestProbe", 90 }, { "frame", 0 }, { "FRAME", 0 },
        { "Widget", 0 }, { "Obj", 0 }, { "", 0 }, { "Frame ", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(RtType::Find(c.name).GetId(), c.id) << c.name;
    EXPECT_EQ(RtType::Find("frame").GetName(), "Unknown type");
    EXPECT_EQ(&RtType::Find("Widget"), &RtType::Unknown());
}

TEST(RtTypeTest, TheFirstRegistrationOfANameIsKept)
{
    // These two are destroyed when the test ends, so the registry must not have taken them in
    // place of the types it already had.
    const RtType again("UiTestProbe", 91);
    const RtType frame("Frame", 99);
    EXPECT_EQ(&RtType::Find("UiTestProbe"), &theProbe);
    EXPECT_EQ(RtType::Find("Frame").GetId(), 3);
}

TEST(RtTypeTest, RegistrationAndLookupMayRunOnSeveralThreads)
{
    // The registry refers to its types for the whole process, so these live on; each thread
    // keeps its own.
    static std::vector<std::unique_ptr<RtType>> kept[4];
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                // t * 50 + i gives each thread its own range of names and ids: thread 2 at i = 7
                // registers "UiTestThread107" with id 1107. No name is registered twice, so the
                // rule that the first is kept plays no part.
                kept[t].push_back(std::make_unique<RtType>("UiTestThread" + std::to_string(t * 50 + i), 1000 + t * 50 + i));
                EXPECT_EQ(RtType::Find("Compound").GetId(), 2);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The 200 names are the 4 threads' 50 each; a lost registration would show as id 0.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(RtType::Find("UiTestThread" + std::to_string(i)).GetId(), 1000 + i);
}

class RtTypeCreateTest : public UiTest::UiFixture { };

TEST_F(RtTypeCreateTest, CreateMakesTheClassOnTheManager)
{
    // The caller owns the created widget, and as a local it is gone before the fixture's manager.
    const std::unique_ptr<Ui::Widget> frame = RtType::Find("Frame").Create(myManager.get());
    ASSERT_NE(dynamic_cast<Ui::Frame*>(frame.get()), nullptr);
    EXPECT_EQ(frame->GetManager(), myManager.get());
    EXPECT_EQ(frame->GetType().GetId(), 3);
    const std::unique_ptr<Ui::Widget> compound = RtType::Find("Compound").Create(myManager.get());
    EXPECT_EQ(compound->GetType().GetId(), 2);
    // Creation gives null both for the unknown entry and for a type registered with only a name
    // and an id, such as theProbe.
    EXPECT_EQ(RtType::Find("nothing").Create(myManager.get()), nullptr);
    EXPECT_EQ(theProbe.Create(myManager.get()), nullptr);
}

TEST_F(RtTypeCreateTest, PlainObjectsAndWidgetsAreOfTheUnknownType)
{
    UiTest::LogWidget widget(myManager.get(), myLog);
    EXPECT_EQ(&widget.GetType(), &RtType::Unknown());
    EXPECT_EQ(&myManager->GetHighlight()->GetType(), &RtType::Unknown());
}

} // namespace
