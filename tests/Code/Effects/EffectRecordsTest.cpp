// An effect's records: growth in fixed steps, swap removal within one pass, and the cap that
// keeps 16-bit indices from wrapping.
#include "Code/Effects/EffectRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Tagged {
    int myTag = 0;
    int myMoves = 0;
};

EffectRecords<Tagged> Filled(const std::vector<int>& tags)
{
    EffectRecords<Tagged> records(50);
    for (const int tag : tags)
        records.Add()->myTag = tag;
    return records;
}

std::vector<int> Tags(const EffectRecords<Tagged>& records)
{
    std::vector<int> tags;
    for (int32_t i = 0; i < records.GetCount(); ++i)
        tags.push_back(records[i].myTag * 10 + records[i].myMoves);
    return tags;
}

TEST(EffectRecords, TheFirstAddAndThe51stGrowByOneStep)
{
    EffectRecords<Tagged> records(50);
    EXPECT_EQ(records.GetCapacity(), 0u);
    records.Add();
    EXPECT_EQ(records.GetCapacity(), 50u);
    for (int i = 1; i < 50; ++i)
        records.Add();
    EXPECT_EQ(records.GetCapacity(), 50u);
    records.Add();
    EXPECT_EQ(records.GetCapacity(), 100u);
    EXPECT_EQ(records.GetCount(), 51);
    // Presized records start with their room and never shrink.
    EffectRecords<Tagged> presized(5, 5);
    EXPECT_EQ(presized.GetCapacity(), 5u);
    presized.Add();
    presized.Update([](Tagged&) { return false; });
    EXPECT_EQ(presized.GetCount(), 0);
    EXPECT_EQ(presized.GetCapacity(), 5u);
}

TEST(EffectRecords, ADeadRecordTakesTheLastOneWhichMovesInTheSamePass)
{
    struct Case {
        std::vector<int> myDying;
        std::vector<int> myAfter; // tag x 10 + moves
    };
    const Case cases[] = {
        { { 1 }, { 31, 21 } },       // record 0 of three: record 2 moves in and is advanced
        { { 3 }, { 11, 21 } },       // the last only lowers the count
        { { 1, 3 }, { 21 } },        // record 0 takes record 2, which dies in its new slot
        { { 1, 2, 3 }, {} },
        { {}, { 11, 21, 31 } },
    };
    for (const Case& c : cases) {
        EffectRecords<Tagged> records = Filled({ 1, 2, 3 });
        const bool removed = records.Update([&](Tagged& record) {
            for (const int dying : c.myDying)
                if (record.myTag == dying)
                    return false;
            ++record.myMoves;
            return true;
        });
        EXPECT_EQ(Tags(records), c.myAfter);
        EXPECT_EQ(removed, !c.myDying.empty());
    }
}

TEST(EffectRecords, AFullEffectTakesNoMoreRecords)
{
    EffectRecords<Tagged> records(1000);
    for (int32_t i = 0; i < EffectRecords<Tagged>::MAX_RECORDS; ++i)
        ASSERT_NE(records.Add(), nullptr);
    EXPECT_EQ(records.Add(), nullptr);
    EXPECT_EQ(records.GetCount(), 16384);
    EXPECT_EQ(4 * records.GetCount() - 1, 65535);
}

} // namespace
