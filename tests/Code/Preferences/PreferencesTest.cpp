// The preference registry: registration, blocks, the check of unbound options, value steps.
#include "Code/Preferences/Preferences.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
// Checks registration and lookup on registries local to each test, and the stepping of values on
// options built alone. Registering adds to the block registered last and returns a pointer to the
// live value, so a later write through the option shows through that pointer. The size of a float
// step is itself an option, the first of block "Option" in the process-wide registry, so the tests
// that step floats hold a Step object while they run.
const std::string MISSING = "Missing preference in this block in the Preferences file.\n";

// Sets the process-wide increment step for the life of the fixture.
class Step {
public:
    // FindBlock gives the index of the block's first option and Get turns it into the option. The
    // block must be registered by then: a miss gives -1, for which Get returns null, and the old
    // value is read through that pointer at once.
    explicit Step(float step)
        : myOption(Preferences::Instance().Get(Preferences::Instance().FindBlock("Option")))
        , myOld(myOption->GetFloat())
    {
        myOption->SetFloat(step);
    }
    // Runs also when a test returns early from a failed ASSERT, so the changed step does not reach
    // later tests.
    ~Step() { myOption->SetFloat(myOld); }

private:
    // Stands before myOld because members are initialised in the order of declaration, and myOld
    // is read through this pointer.
    Option* myOption;
    float myOld;
};
} // namespace

TEST(Preferences, RegistersTypedOptionsInBlocks)
{
    Preferences registry;
    // The result is 0 for the second block too, whose first option is 2, so it is not an index to
    // look options up with.
    EXPECT_EQ(registry.RegisterBlock("a.cpp", "First"), 0);
    bool* const flag = RegisterBool(registry, true);
    int* const count = RegisterInt(registry, 7);
    EXPECT_EQ(registry.RegisterBlock("b.cpp", "Second"), 0);
    float* const speed = RegisterFloat(registry, 2.5f);
    std::string* const name = RegisterString(registry, "abc");

    EXPECT_TRUE(*flag);
    EXPECT_EQ(*count, 7);
    EXPECT_EQ(*speed, 2.5f);
    EXPECT_EQ(*name, "abc");
    ASSERT_EQ(registry.GetOptionCount(), 4);
    const int types[] = { Option::BOOL, Option::INT, Option::FLOAT, Option::STRING };
    const char* blocks[] = { "First", "First", "Second", "Second" };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(registry.Get(i)->GetType(), types[i]);
        // Indexes run on through the whole registry and do not start again at a new block.
        EXPECT_EQ(registry.Get(i)->GetIndex(), i);
        EXPECT_EQ(registry.Get(i)->GetBlockName(), blocks[i]);
    }
    // The kept pointer is the option's value.
    registry.Get(2)->SetFloat(4.0f);
    EXPECT_EQ(*speed, 4.0f);
    // A set type never changes: an int written into a float option leaves it a float.
    registry.Get(2)->SetInt(3);
    EXPECT_EQ(registry.Get(2)->GetType(), Option::FLOAT);
    EXPECT_EQ(*speed, 4.0f);

    // An index outside 0 to 3 gives null at either end.
    EXPECT_EQ(registry.Get(-1), nullptr);
    EXPECT_EQ(registry.Get(4), nullptr);
    ASSERT_EQ(registry.GetBlocks().size(), 2u);
    // The first block has taken indexes 0 and 1, so the second begins at 2.
    EXPECT_EQ(registry.GetBlocks()[1].myFirstOption, 2);
    EXPECT_EQ(registry.GetBlocks()[1].mySourceFile, "b.cpp");
}

TEST(Preferences, FindBlockGivesTheFirstExactMatch)
{
    Preferences registry;
    registry.RegisterBlock("a.cpp", "Ghost");
    RegisterFloat(registry, 0);
    registry.RegisterBlock("b.cpp", "Ghost");
    RegisterFloat(registry, 0);
    // Both blocks match, with first options 0 and 1, and the earlier one wins. Letter case and a
    // trailing space count as differences below.
    EXPECT_EQ(registry.FindBlock("Ghost"), 0);
    EXPECT_EQ(registry.FindBlock("ghost"), -1);
    EXPECT_EQ(registry.FindBlock("Ghost "), -1);
    EXPECT_EQ(registry.FindBlock("Wizard"), -1);
}

TEST(Preferences, OptionsStartWithTheUnsetMarks)
{
    const Option option("Block", 3);
    EXPECT_EQ(option.GetType(), Option::UNSET);
    // The marks are ordinary values that a set option could hold as well, so the type is what
    // tells an unset option.
    EXPECT_EQ(option.GetFloat(), -999.0f);
    EXPECT_EQ(option.GetInt(), -999);
    EXPECT_FALSE(option.GetBool());
    EXPECT_EQ(option.GetString(), "(unset)");
    EXPECT_EQ(option.GetDisplayName(), "");
    EXPECT_EQ(option.GetRawName(), "");
}

TEST(Preferences, AVectorIsThreeNamedFloatOptions)
{
    Preferences registry;
    registry.RegisterBlock("a.cpp", "Camera");
    // One call takes three indexes, one for each component, and each option writes straight into
    // the returned vector.
    Vector* const offset = RegisterVector(registry);
    ASSERT_EQ(registry.GetOptionCount(), 3);
    const char* names[] = { "x", "y", "z" };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(registry.Get(i)->GetType(), Option::FLOAT);
        EXPECT_EQ(registry.Get(i)->GetDisplayName(), names[i]);
        registry.Get(i)->SetFloat(static_cast<float>(i + 1));
    }
    EXPECT_EQ(offset->x, 1.0f);
    EXPECT_EQ(offset->y, 2.0f);
    EXPECT_EQ(offset->z, 3.0f);
    // The other fields of a component live in the option itself.
    registry.Get(0)->SetInt(5);
    EXPECT_EQ(*registry.Get(0)->GetIntPtr(), 5);
    EXPECT_EQ(offset->x, 1.0f);
}

TEST(Preferences, ValidateReportsEveryUnboundOptionWithItsBlock)
{
    Preferences registry;
    registry.RegisterBlock("a.cpp", "Ghost");
    RegisterFloat(registry, 1.5f);
    RegisterVector(registry);
    registry.RegisterBlock("b.cpp", "Wizard");
    RegisterInt(registry, 0);
    // A display name is what marks an option as bound. Option 0 gets one here and the vector's
    // three have theirs from registration, which leaves the int of the second block as the one to
    // report.
    registry.Get(0)->SetDisplayName("Speed");

    Support::BoxCapture boxes;
    registry.Validate();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].myCaption, "Error");
    EXPECT_EQ(boxes.Boxes()[0].myText, MISSING + "Wizard");
}

TEST(Preferences, ASecondNameGoesBeforeTheFirst)
{
    Option option("Block", 0);
    option.SetDisplayName("Speed");
    EXPECT_EQ(option.GetDisplayName(), "Speed");
    option.SetDisplayName("Speed");
    // A second call adds to the name with a space between and does not replace it, even when both
    // are the same.
    EXPECT_EQ(option.GetDisplayName(), "Speed Speed");
}

TEST(Option, StepsWithinTheLimits)
{
    const Step step(0.5f);
    Option number("Block", 0);
    number.SetFloat(9.0f);
    number.SetMin(0.0f);
    number.SetMax(10.0f);
    number.Increment(false);
    // 9.0 plus the step of 0.5 is 9.5. The next two would give 10.0 and 10.5, and the last is held
    // at the maximum.
    EXPECT_EQ(number.GetFloat(), 9.5f);
    number.Increment(false);
    number.Increment(false);
    EXPECT_EQ(number.GetFloat(), 10.0f);
    number.Decrement(true);
    // With true the move is 5.0, ten times the step, so two of them go from 10.0 to exactly the
    // minimum.
    EXPECT_EQ(number.GetFloat(), 5.0f);
    number.Decrement(true);
    EXPECT_EQ(number.GetFloat(), 0.0f);

    Option count("Block", 1);
    count.SetInt(998);
    // Limits are floats for an int option too. Going down from -1 it ends at -2, the lowest whole
    // number not under -2.5, and further calls leave it there.
    count.SetMin(-2.5f);
    count.SetMax(999.0f);
    for (int i = 0; i < 3; ++i)
        count.Increment(true);
    EXPECT_EQ(count.GetInt(), 999);
    count.SetInt(-1);
    for (int i = 0; i < 3; ++i)
        count.Decrement(false);
    EXPECT_EQ(count.GetInt(), -2);

    Option flag("Block", 2);
    flag.SetBool(false);
    // A bool needs no limits: Increment takes it to true and Decrement back to false.
    flag.Increment(false);
    EXPECT_TRUE(flag.GetBool());
    flag.Decrement(true);
    EXPECT_FALSE(flag.GetBool());

    Option text("Block", 3);
    text.SetString("a");
    // A string has no next value, so stepping leaves it alone.
    text.Increment(true);
    EXPECT_EQ(text.GetString(), "a");
}

TEST(Option, AZeroStepNeverMovesAFloat)
{
    const Step step(0.0f);
    Option number("Block", 0);
    number.SetFloat(3.0f);
    // The limits lie far from 3.0, so holding the value at a limit cannot be what keeps it still.
    number.SetMin(-999.0f);
    number.SetMax(999.0f);
    number.Increment(true);
    number.Decrement(false);
    EXPECT_EQ(number.GetFloat(), 3.0f);
}
