// The registered sample files; an entry's index is its identity for the process's life.
#pragma once
#include "Code/Sound/SampleInfo.h"

#include <memory>
#include <string>
#include <vector>

class SampleTable {
public:
    explicit SampleTable(int growthStep);

    // The index of the entry of that name (compared byte for byte), registered now when new.
    int Register(const std::string& name);
    // Null outside 0 to the count less one.
    SampleInfo* Get(int index) const;
    int GetCount() const { return static_cast<int>(myEntries.size()); }
    // The entries the table holds room for: it grows by its step when full.
    int GetCapacity() const { return myCapacity; }

private:
    int myGrowthStep;
    int myCapacity;
    std::vector<std::unique_ptr<SampleInfo>> myEntries;
};
