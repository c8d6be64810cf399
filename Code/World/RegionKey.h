// The names of route-finding regions and of the links between them, ordered as signed bytes.
#pragma once
#include <compare>
#include <cstdint>

// A surface named by its object's index and its own; (255, 255) names none. The bytes index
// the land as unsigned values, while the order compares them as signed ones, so that objects
// and surfaces from 128 up sort before 0.
struct RegionKey {
    static constexpr uint8_t NONE = 255;
    uint8_t myObject = NONE;
    uint8_t mySurface = NONE;

    bool IsNone() const { return myObject == NONE && mySurface == NONE; }
    friend bool operator==(const RegionKey&, const RegionKey&) = default;
    friend std::strong_ordering operator<=>(const RegionKey& a, const RegionKey& b)
    {
        if (const auto order = static_cast<int8_t>(a.myObject) <=> static_cast<int8_t>(b.myObject); order != 0)
            return order;
        return static_cast<int8_t>(a.mySurface) <=> static_cast<int8_t>(b.mySurface);
    }
};

// A directed link from one region to another; ordered by the from key, then the to key.
struct LinkKey {
    RegionKey myFrom;
    RegionKey myTo;

    friend bool operator==(const LinkKey&, const LinkKey&) = default;
    friend std::strong_ordering operator<=>(const LinkKey&, const LinkKey&) = default;
};
