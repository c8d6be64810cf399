// The process-wide registry of preference blocks and their typed options.
//
// A source file with tunables registers, from its static initialisation, one block and then one
// option per tunable, in a fixed order, and keeps the returned pointers:
//     const int theBlock = GetPreferences().RegisterBlock(__FILE__, "Ghost");
//     float* const theGhostSpeed = RegisterFloat(0.0f);
// A block's registrations must run back to back: the preference files bind their lines to them
// by position. The values are the files' from start-up on: read them after LoadAllPreferences,
// never from a static initialiser. Every block needs its lines in tools/InstallGen/PreferenceTable.h.
#pragma once
#include "Code/Preferences/Option.h"

#include <memory>
#include <string>
#include <vector>

class Vector;

// What registration needs of the registry. Never deleted through this interface.
class PreferencesInterface {
public:
    // Returns 0, for a file-scope variable.
    virtual int RegisterBlock(std::string sourceFile, std::string blockName) = 0;
    // A new option of the block registered last.
    virtual Option* NewOption() = 0;
    // A new float option over storage, named name.
    virtual Option* NewOptionAt(std::string name, float* storage) = 0;
    // The registry frees block at its destruction.
    virtual void RememberMemory(std::shared_ptr<void> block) = 0;

protected:
    ~PreferencesInterface() = default;
};

class Preferences : public PreferencesInterface {
public:
    struct Block {
        int myFirstOption;
        std::string mySourceFile;
        std::string myName;
    };

    // The process-wide registry, made on first use.
    static Preferences& Instance();

    Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    ~Preferences();

    int RegisterBlock(std::string sourceFile, std::string blockName) override;
    Option* NewOption() override;
    Option* NewOptionAt(std::string name, float* storage) override;
    void RememberMemory(std::shared_ptr<void> block) override;

    // The option at registry position index; null outside 0 to the count less one.
    Option* Get(int index) const;
    int GetOptionCount() const { return static_cast<int>(myOptions.size()); }
    // The first option of the first block named exactly name; -1 when there is none.
    int FindBlock(std::string name) const;
    // The blocks in registration order; a block's options run up to the next block's first.
    const std::vector<Block>& GetBlocks() const { return myBlocks; }
    // Shows an error box for every option that no preference file line bound.
    void Validate() const;

private:
    Option* Append(std::unique_ptr<Option> option);
    std::string LastBlockName() const;

    std::vector<std::unique_ptr<Option>> myOptions;
    std::vector<std::shared_ptr<void>> myRemembered;
    std::vector<Block> myBlocks;
};

// The process-wide registry.
Preferences& GetPreferences();

// Each registers one option of the block registered last, stores its default and returns the
// field that code reads; the first form registers with the process-wide registry.
bool* RegisterBool(bool value);
int* RegisterInt(int value);
float* RegisterFloat(float value);
std::string* RegisterString(std::string value);
// Three float options "x", "y" and "z" over one Vector, which the registry keeps.
Vector* RegisterVector();

bool* RegisterBool(Preferences& registry, bool value);
int* RegisterInt(Preferences& registry, int value);
float* RegisterFloat(Preferences& registry, float value);
std::string* RegisterString(Preferences& registry, std::string value);
Vector* RegisterVector(Preferences& registry);
