// The effect manager: creation by exact name, events to their listeners in creation order, and
// clearing.
#include "Code/Effects/EffectManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One log is shared by the test effects, so entries of different effects stand in the order they
// happened. It outlives a test, so the fixture empties it before the next one.
std::vector<std::string> theLog;

class LoggingEffect : public Effect {
public:
    explicit LoggingEffect(std::string name)
        : myName(std::move(name))
    {
    }
    ~LoggingEffect() override { theLog.push_back("delete " + myName); }
    void HandleEvent(const int32_t event, const void*) override { theLog.push_back(myName + " " + std::to_string(event)); }
    void ReaddEntity() override { theLog.push_back("readd " + myName); }

private:
    std::string myName;
};

class LoggingFactory : public EffectFactory {
public:
    LoggingFactory(std::string name, std::vector<int32_t> events)
        : myName(std::move(name))
        , myEvents(std::move(events))
    {
        // Registration waits for the constructor body, where the name and events are already set
        // and GetName and GetEvents can answer.
        RegisterEffectFactory(*this);
    }
    ~LoggingFactory() override { UnregisterEffectFactory(*this); }
    std::vector<int32_t> GetEvents() const override { return myEvents; }
    std::string GetName() const override { return myName; }
    std::unique_ptr<Effect> Create(const std::vector<EffectParam>& params) const override
    {
        // A non-empty parameter list adds a plus sign to the name, which shows in the log that the
        // parameters given to the manager reached the factory.
        return std::make_unique<LoggingEffect>(myName + (params.empty() ? "" : "+"));
    }

private:
    std::string myName;
    std::vector<int32_t> myEvents;
};

class EffectManagerTest : public ::testing::Test {
protected:
    EffectManagerTest() { theLog.clear(); }
    ~EffectManagerTest() override { myManager.Clear(); }

    LoggingFactory mySparks { "Sparks", { 0, 6 } };
    LoggingFactory myPills { "Pops", { 0, 1 } };
    LoggingFactory myWave { "Rings", { 0, 1, 2, 10 } };
    // Declared after the factories, so it is destroyed before them. The fixture's destructor
    // clears its effects while the factories are still registered.
    EffectManager myManager;
};

TEST_F(EffectManagerTest, EventsReachTheirListenersInCreationOrder)
{
    myManager.Create("Sparks", {});
    myManager.Create("Pops", {});
    myManager.Create("Rings", {});
    myManager.Create("Sparks", { EffectParam { 1, 0.0f, "" } });
    EXPECT_EQ(myManager.GetEffectCount(), 4u);
    // Event 6 is listened to by the two Sparks, 1 by Pops and Rings, 10 by Rings alone and 3 by
    // none, which gives the five entries below.
    for (const int32_t event : { 6, 1, 10, 3 })
        myManager.SendEvent(event, nullptr);
    EXPECT_EQ(theLog, (std::vector<std::string> { "Sparks 6", "Sparks+ 6", "Pops 1", "Rings 1", "Rings 10" }));
}

TEST_F(EffectManagerTest, NamesMatchExactlyAndUnknownOnesMakeNothing)
{
    for (const char* name : { "sparks", "Sparks ", "", "Glitter" })
        myManager.Create(name, {});
    EXPECT_EQ(myManager.GetEffectCount(), 0u);
    // All three factories list event 0, so an empty log after it shows that no effect was made.
    // The ids -1 and 11 are in no factory's list and must pass quietly.
    for (const int32_t event : { -1, 11, 0 })
        myManager.SendEvent(event, nullptr);
    EXPECT_TRUE(theLog.empty());
}

TEST_F(EffectManagerTest, ReaddAndClearGoInCreationOrder)
{
    myManager.Create("Rings", {});
    myManager.Create("Sparks", {});
    myManager.ReaddAll();
    myManager.Clear();
    // Both effects listened to event 0, so a log that ends with the deletions proves that clearing
    // also dropped them as listeners.
    myManager.SendEvent(0, nullptr);
    EXPECT_EQ(theLog, (std::vector<std::string> { "readd Rings", "readd Sparks", "delete Rings", "delete Sparks" }));
    EXPECT_EQ(myManager.GetEffectCount(), 0u);
}

} // namespace
