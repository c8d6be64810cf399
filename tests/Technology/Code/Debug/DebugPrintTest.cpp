// Debug texts through the display's text queue.
#include "Technology/Code/Debug/DebugPrint.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A recording function takes the place of the display's text queue, and the printed texts are read
// back from one static vector. That vector outlives a test, so the test clears it before printing.
struct Queued {
    float myX;
    float myY;
    std::string myText;
};

std::vector<Queued>& TheQueued()
{
    static std::vector<Queued> queued;
    return queued;
}

void Queue(const float x, const float y, const std::string& text)
{
    TheQueued().push_back(Queued { x, y, text });
}

} // namespace

TEST(DebugPrint, QueuesTextsAtZeroHundredAndLabelsNothing)
{
    TheQueued().clear();
    SetDebugTextQueue(&Queue);
    DebugPrint("Route finding");
    DebugPrintValue("Region ", -12);
    DebugPrintLabelled("Land::ROUTE_FINDING_AI");
    SetDebugTextQueue(nullptr);
    DebugPrint("dropped");

    // Four prints leave two entries: the labelled one queues nothing, and the last finds a null
    // queue.
    ASSERT_EQ(TheQueued().size(), 2u);
    EXPECT_EQ(TheQueued()[0].myX, 0.0f);
    EXPECT_EQ(TheQueued()[0].myY, 100.0f);
    EXPECT_EQ(TheQueued()[0].myText, "Route finding");
    EXPECT_EQ(TheQueued()[1].myX, 0.0f);
    EXPECT_EQ(TheQueued()[1].myY, 100.0f);
    EXPECT_EQ(TheQueued()[1].myText, "Region : -12");
}
