// The samples whose data is loaded, with a byte budget and per-group limits (none set: every
// load is admitted and nothing is evicted).
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>

class SampleInfo;

class SampleCache {
public:
    SampleCache() = default;
    SampleCache(const SampleCache&) = delete;
    SampleCache& operator=(const SampleCache&) = delete;
    ~SampleCache() { Purge(); }

    bool CanAdmit(int64_t size, uint32_t groupKey) const;
    void Add(SampleInfo& sample, uint32_t groupKey);
    // Frees the data of every loaded sample that no voice uses and forgets it.
    void Purge();

    int64_t GetTotal() const { return myTotal; }
    size_t GetCount() const { return myEntries.size(); }

private:
    struct Entry {
        SampleInfo* mySample;
        uint32_t myGroupKey;
    };

    std::list<Entry> myEntries;
    int64_t myTotal = 0;
    // -1: unlimited.
    int64_t myBudget = -1;
    std::map<uint32_t, int64_t> myGroupLimits;
};
