// The registered sample files.
#include "Code/Sound/SampleTable.h"

// Gives each distinct file name a lasting index, since entries are only appended. The samples are
// held by pointer, so addresses from Get survive growth.
SampleTable::SampleTable(int growthStep) : myGrowthStep(growthStep < 1 ? 1 : growthStep), myCapacity(myGrowthStep)
{
    myEntries.reserve(static_cast<size_t>(myCapacity));
}

int SampleTable::Register(const std::string& name)
{
    for (size_t i = 0; i < myEntries.size(); ++i) {
        if (myEntries[i]->GetName() == name)
            return static_cast<int>(i);
    }
    // With a step of 4 the capacity goes 4, 8, 12.
    if (GetCount() == myCapacity) {
        myCapacity += myGrowthStep;
        myEntries.reserve(static_cast<size_t>(myCapacity));
    }
    // An invalid file still gets an index.
    myEntries.push_back(std::make_unique<SampleInfo>(name));
    return GetCount() - 1;
}

SampleInfo* SampleTable::Get(int index) const
{
    return index >= 0 && index < GetCount() ? myEntries[static_cast<size_t>(index)].get() : nullptr;
}
