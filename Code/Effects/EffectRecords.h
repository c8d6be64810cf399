// An effect's records: the live ones first, spare entries behind them, grown in fixed steps and
// never shrunk, so that births and deaths in the steady state allocate nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename Record>
class EffectRecords {
public:
    // 16-bit indices address 65,536 vertices: four a quad.
    static constexpr int32_t MAX_RECORDS = 16384;

    // limit: the most live records, so that the vertices of all of them stay addressable.
    explicit EffectRecords(const int32_t step, const int32_t presize = 0, const int32_t limit = MAX_RECORDS)
        : myRecords(static_cast<size_t>(presize))
        , myStep(step)
        , myLimit(limit)
    {
    }

    // The record at the end of the live ones, counted in; null when the effect is full, so
    // that the indices never wrap.
    Record* Add()
    {
        if (myCount >= myLimit)
            return nullptr;
        if (static_cast<size_t>(myCount) == myRecords.size())
            myRecords.resize(static_cast<size_t>(myCount + myStep));
        Record& record = myRecords[static_cast<size_t>(myCount++)];
        record = Record();
        return &record;
    }

    // advance (record) answers false when the record dies: the last live record takes its place
    // and is advanced in the same pass. True when any record died.
    template <typename Advance>
    bool Update(Advance&& advance)
    {
        bool removed = false;
        for (int32_t i = 0; i < myCount;) {
            if (advance(myRecords[static_cast<size_t>(i)])) {
                ++i;
                continue;
            }
            RemoveAt(i);
            removed = true;
        }
        return removed;
    }

    // Drops every live record at once, keeping the room.
    void Empty() { myCount = 0; }
    // Drops the live record at index: the last live one takes its place.
    void RemoveAt(const int32_t index)
    {
        if (index != myCount - 1)
            myRecords[static_cast<size_t>(index)] = myRecords[static_cast<size_t>(myCount - 1)];
        --myCount;
    }

    int32_t GetCount() const { return myCount; }
    size_t GetCapacity() const { return myRecords.size(); }
    Record& operator[](const int32_t index) { return myRecords[static_cast<size_t>(index)]; }
    const Record& operator[](const int32_t index) const { return myRecords[static_cast<size_t>(index)]; }

private:
    std::vector<Record> myRecords;
    int32_t myCount = 0;
    int32_t myStep;
    int32_t myLimit;
};
