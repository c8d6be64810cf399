// The loaded samples.
#include "Code/Sound/SampleCache.h"
#include "Code/Sound/SampleInfo.h"

// Tracks loaded samples and their byte total: SampleInfo asks CanAdmit before reading a file and
// calls Add afterwards, and Purge drops the unused. Entries only borrow their samples, which must
// outlive the cache.
bool SampleCache::CanAdmit(int64_t size, uint32_t groupKey) const
{
    // Filling the budget exactly is allowed: with 1000 allowed and 900 held, 100 passes and 101
    // does not.
    if (myBudget >= 0 && myTotal + size > myBudget)
        return false;
    const auto limit = myGroupLimits.find(groupKey);
    if (limit == myGroupLimits.end())
        return true;
    int64_t group = 0;
    for (const Entry& entry : myEntries) {
        if (entry.myGroupKey == groupKey)
            group += entry.mySample->GetFileSize();
    }
    return group + size <= limit->second;
}

void SampleCache::Add(SampleInfo& sample, uint32_t groupKey)
{
    myEntries.push_back(Entry { &sample, groupKey });
    myTotal += sample.GetFileSize();
}

void SampleCache::Purge()
{
    for (auto entry = myEntries.begin(); entry != myEntries.end();) {
        if (entry->mySample->GetUseCount() != 0) {
            ++entry;
            continue;
        }
        myTotal -= entry->mySample->GetFileSize();
        entry->mySample->FreeData();
        entry = myEntries.erase(entry);
    }
}
