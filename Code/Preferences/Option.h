// One preference option: its typed value, its limits and the names a preference file gave it.
#pragma once
#include <cstdint>
#include <string>

class Option {
public:
    // The type codes.
    static constexpr int UNSET = 0;
    static constexpr int BOOL = 1;
    static constexpr int INT = 2;
    static constexpr int FLOAT = 3;
    static constexpr int STRING = 4;

    // The storage of one value, with the marks of a value never set.
    struct Value {
        float myFloat = -999.0f;
        bool myBool = false;
        int myInt = -999;
        std::string myString = "(unset)";
    };

    // An option of the given block at registry position index, with its own storage.
    Option(std::string blockName, int index);
    // A float option over the caller's float; it keeps its other fields in its own storage.
    Option(std::string blockName, int index, std::string displayName, float* storage);
    Option(const Option&) = delete;
    Option& operator=(const Option&) = delete;

    // Each setter gives an unset option its type; a set type never changes.
    void SetBool(bool value);
    void SetInt(int value);
    void SetFloat(float value);
    void SetString(std::string value);
    // The fields read every frame through these pointers; they stay valid for the option's life.
    bool* GetBoolPtr() { return &myValue.myBool; }
    int* GetIntPtr() { return &myValue.myInt; }
    float* GetFloatPtr() { return myFloat; }
    std::string* GetStringPtr() { return &myValue.myString; }
    bool GetBool() const { return myValue.myBool; }
    int GetInt() const { return myValue.myInt; }
    float GetFloat() const { return *myFloat; }
    const std::string& GetString() const { return myValue.myString; }

    int GetType() const { return myType; }
    int GetIndex() const { return myIndex; }
    const std::string& GetBlockName() const { return myBlockName; }
    const std::string& GetDisplayName() const { return myDisplayName; }
    const std::string& GetRawName() const { return myRawName; }
    void SetRawName(std::string name);
    // A second name goes before the first: "Some point" then "x" reads "Some point x".
    void SetDisplayName(const std::string& name);
    void SetMin(float min) { myMin = min; }
    void SetMax(float max) { myMax = max; }
    float GetMin() const { return myMin; }
    float GetMax() const { return myMax; }

    // Steps the value within the limits: a bool flips, an int moves by 1, a float by the
    // step of the "Option" block (ten steps when big); strings and unset options stay.
    void Increment(bool bigStep);
    void Decrement(bool bigStep);

private:
    float StepSize(bool bigStep) const;

    std::string myBlockName;
    int myType = UNSET;
    Value myValue;
    // Points into myValue, or to the caller's storage.
    float* myFloat;
    int myIndex;
    float myMin = -999.0f;
    float myMax = 999.0f;
    std::string myDisplayName;
    std::string myRawName;
};
