// A score panel that only keeps its numbers and a round display that shows nothing: for arenas
// run where nothing is drawn (the fuzz target, the benchmarks).
#pragma once
#include "Code/Actors/ArenaHost.h"

#include <cstdint>

namespace ActorsTests {

class NullPanel : public IScorePanel {
public:
    int32_t GetScore() const override { return myScore; }
    int32_t GetTotal() const override { return myTotal; }
    void SetPoints(const int32_t score, const int32_t total) override
    {
        myScore = score;
        myTotal = total;
    }
    void Update(int32_t) override {}
    void SetVisible(const bool visible) override { myVisible = visible; }
    bool IsVisible() const override { return myVisible; }

private:
    int32_t myScore = 0;
    int32_t myTotal = 0;
    bool myVisible = false;
};

class NullDisplay : public IRoundDisplay {
public:
    void SetState(int16_t) override {}
    void SetTime(int32_t) override {}
    void HideTexts() override {}
};

} // namespace ActorsTests
