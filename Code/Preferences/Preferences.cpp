// The preference registry and the typed registration functions.
#include "Code/Preferences/Preferences.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/Os/ShowError.h"

namespace {
// Every registration happens before main; this covers them without growing.
constexpr size_t RESERVED_OPTIONS = 1000;
} // namespace

Preferences& Preferences::Instance()
{
    // Built on the first call, so a registration made during another source file's static
    // initialisation finds a complete registry, whichever file is initialised first.
    static Preferences registry;
    return registry;
}

Preferences& GetPreferences()
{
    return Preferences::Instance();
}

Preferences::Preferences()
{
    myOptions.reserve(RESERVED_OPTIONS);
}

Preferences::~Preferences() = default;

int Preferences::RegisterBlock(std::string sourceFile, std::string blockName)
{
    // The current option count becomes the block's first position, so a block must be registered
    // before its options. With 12 options present, the new block starts at 12 and its next
    // registration lands there.
    myBlocks.push_back(Block { GetOptionCount(), std::move(sourceFile), std::move(blockName) });
    return 0;
}

std::string Preferences::LastBlockName() const
{
    return myBlocks.empty() ? std::string() : myBlocks.back().myName;
}

Option* Preferences::Append(std::unique_ptr<Option> option)
{
    myOptions.push_back(std::move(option));
    return myOptions.back().get();
}

Option* Preferences::NewOption()
{
    // The count is read before the append, so the number given to the option equals its position
    // in the list.
    return Append(std::make_unique<Option>(LastBlockName(), GetOptionCount()));
}

Option* Preferences::NewOptionAt(std::string name, float* storage)
{
    return Append(std::make_unique<Option>(LastBlockName(), GetOptionCount(), std::move(name), storage));
}

void Preferences::RememberMemory(std::shared_ptr<void> block)
{
    // The shared pointer keeps the deleter of the type it was made with, so the memory is
    // destroyed properly although its type is erased here.
    myRemembered.push_back(std::move(block));
}

Option* Preferences::Get(int index) const
{
    // Negative values are turned away before the cast to size_t, which would make them huge
    // positions.
    if (index < 0 || index >= GetOptionCount())
        return nullptr;
    return myOptions[static_cast<size_t>(index)].get();
}

int Preferences::FindBlock(std::string name) const
{
    for (const Block& block : myBlocks) {
        // The comparison is case-sensitive, and with duplicate names the earliest block wins. The
        // result is an option position for Get, not the block's own number.
        if (block.myName == name)
            return block.myFirstOption;
    }
    return -1;
}

void Preferences::Validate() const
{
    for (const auto& option : myOptions) {
        // An empty display name marks an option that is still unbound; the box carries its block's
        // name, so two such options in one block give two boxes.
        if (option->GetDisplayName().empty())
            ShowError("Missing preference in this block in the Preferences file.", option->GetBlockName());
    }
}

bool* RegisterBool(Preferences& registry, bool value)
{
    Option* const option = registry.NewOption();
    option->SetBool(value);
    // The option is a separate heap object, so this pointer stays valid even when the list grows
    // and moves its elements.
    return option->GetBoolPtr();
}

int* RegisterInt(Preferences& registry, int value)
{
    Option* const option = registry.NewOption();
    option->SetInt(value);
    return option->GetIntPtr();
}

float* RegisterFloat(Preferences& registry, float value)
{
    Option* const option = registry.NewOption();
    option->SetFloat(value);
    return option->GetFloatPtr();
}

std::string* RegisterString(Preferences& registry, std::string value)
{
    Option* const option = registry.NewOption();
    option->SetString(std::move(value));
    return option->GetStringPtr();
}

Vector* RegisterVector(Preferences& registry)
{
    // Until a file line binds it the vector is zero.
    const auto storage = std::make_shared<Vector>();
    // The registry's share keeps the vector alive after the local one ends; without it the
    // returned pointer and the three options' storage would dangle.
    registry.RememberMemory(storage);
    // The three components take consecutive positions, so one vector counts as three
    // registrations: starting at 5, x is 5, y is 6, z is 7, and the next option is 8.
    registry.NewOptionAt("x", &storage->x);
    registry.NewOptionAt("y", &storage->y);
    registry.NewOptionAt("z", &storage->z);
    return storage.get();
}

bool* RegisterBool(bool value)
{
    return RegisterBool(GetPreferences(), value);
}

int* RegisterInt(int value)
{
    return RegisterInt(GetPreferences(), value);
}

float* RegisterFloat(float value)
{
    return RegisterFloat(GetPreferences(), value);
}

std::string* RegisterString(std::string value)
{
    return RegisterString(GetPreferences(), std::move(value));
}

Vector* RegisterVector()
{
    return RegisterVector(GetPreferences());
}
