// Preference options, and the "Option" block with the step of the debug browser's edits.
#include "Code/Preferences/Option.h"
#include "Code/Preferences/Preferences.h"
#include "Technology/Code/Base/Os/ParserNumber.h"

#include <limits>

namespace {
// The increment step, the one option of the "Option" block; registered before main and,
// should an option be stepped earlier, at that first use.
float* IncrementStep()
{
    // The comma makes the block's registration happen before its float's, and the static makes
    // both happen once.
    static float* const step = (GetPreferences().RegisterBlock(__FILE__, "Option"), RegisterFloat(0.0f));
    return step;
}

[[maybe_unused]] const bool theStepRegistered = IncrementStep() != nullptr;
} // namespace

// myFloat points into this very object, so a copied option would point at the original's value;
// hence copying is deleted.
Option::Option(std::string blockName, int index)
    : myBlockName(std::move(blockName))
    , myFloat(&myValue.myFloat)
    , myIndex(index)
{
}

// The type is FLOAT from the start, so the setters of other types fill their own field without
// changing it.
Option::Option(std::string blockName, int index, std::string displayName, float* storage)
    : myBlockName(std::move(blockName))
    , myType(FLOAT)
    , myFloat(storage)
    , myIndex(index)
    , myDisplayName(std::move(displayName))
{
}

void Option::SetBool(bool value)
{
    if (myType == UNSET)
        myType = BOOL;
    myValue.myBool = value;
}

void Option::SetInt(int value)
{
    if (myType == UNSET)
        myType = INT;
    myValue.myInt = value;
}

void Option::SetFloat(float value)
{
    // Writing goes through the pointer below, so a caller's own float changes at once.
    if (myType == UNSET)
        myType = FLOAT;
    *myFloat = value;
}

void Option::SetString(std::string value)
{
    if (myType == UNSET)
        myType = STRING;
    myValue.myString = std::move(value);
}

void Option::SetRawName(std::string name)
{
    myRawName = std::move(name);
}

void Option::SetDisplayName(const std::string& name)
{
    myDisplayName = myDisplayName.empty() ? name : name + " " + myDisplayName;
}

float Option::StepSize(bool bigStep) const
{
    // Read at each step, so an edited step counts from the next one: 0.5 moves a float by 0.5, or
    // by 5 when big.
    const float step = *IncrementStep();
    return bigStep ? step * 10.0f : step;
}

void Option::Increment(bool bigStep)
{
    switch (myType) {
    case BOOL:
        myValue.myBool = !myValue.myBool;
        break;
    case INT: {
        const int limit = Os::TruncateToInt(myMax);
        // Stepping past the largest int would be undefined, so the value is held there and only
        // then compared with the limit.
        if (myValue.myInt < std::numeric_limits<int>::max())
            ++myValue.myInt;
        if (myValue.myInt > limit)
            myValue.myInt = limit;
        break;
    }
    case FLOAT:
        *myFloat += StepSize(bigStep);
        // Only the upper limit is tested when going up; a value already above it is pulled down to
        // it.
        if (*myFloat > myMax)
            *myFloat = myMax;
        break;
    default:
        break;
    }
}

void Option::Decrement(bool bigStep)
{
    switch (myType) {
    case BOOL:
        // A bool has two states, so stepping down flips it just as stepping up does.
        myValue.myBool = !myValue.myBool;
        break;
    case INT: {
        const int limit = Os::TruncateToInt(myMin);
        // The same guard at the other end: the smallest int is not stepped further.
        if (myValue.myInt > std::numeric_limits<int>::min())
            --myValue.myInt;
        if (myValue.myInt < limit)
            myValue.myInt = limit;
        break;
    }
    case FLOAT:
        *myFloat -= StepSize(bigStep);
        if (*myFloat < myMin)
            *myFloat = myMin;
        break;
    default:
        break;
    }
}
