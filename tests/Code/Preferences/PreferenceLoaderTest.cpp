// The preference files: lines, tokens, values, conditions, binding by position and its faults.
#include "Code/Preferences/PreferenceLoader.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/Os/File.h"
#include "tests/Support/MemoryFile.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
// A registry and a loader of its own, and files in a temporary folder.
struct Fixture {
    Preferences myRegistry;
    // Declared after the registry because members are built in declaration order and the loader is
    // given the registry when it is built.
    PreferenceLoader myLoader { myRegistry };
    Support::TempDir myFolder;

    // Writes text as name.txt and loads it.
    void Load(const std::string& text, const std::string& name = "p")
    {
        myFolder.Write(name + ".txt", text);
        // The name goes in without its extension; the loader adds .txt itself.
        myLoader.LoadFile(myFolder / name);
    }
};

// Keeps the boxes' order and drops all but their text, so one comparison checks which messages
// came, how often and in what order.
std::vector<std::string> Texts(const Support::BoxCapture& boxes)
{
    std::vector<std::string> texts;
    for (const Support::Box& box : boxes.Boxes())
        texts.push_back(box.myText);
    return texts;
}

using Strings = std::vector<std::string>;
} // namespace

TEST(PreferenceLine, ReadsLinesWithEitherLineEnd)
{
    // A carriage return is dropped wherever it stands, so "tw\ro" reads as "two". Two line feeds
    // in a row give an empty line, and the last line counts although no line feed ends it.
    Support::MemoryFile file(std::string("one\r\ntw\ro\n\nlast"));
    const Strings expected = { "one", "two", "", "last" };
    for (const std::string& line : expected) {
        const char* const read = ReadPreferenceLine(file);
        // Stops before the comparison, which would otherwise build a string from a null pointer.
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read, line);
    }
    // Null means the end of the file and differs from the empty string of an empty line; a caller
    // that mixed them up would stop at the first blank line.
    EXPECT_EQ(ReadPreferenceLine(file), nullptr);
    Support::MemoryFile empty;
    EXPECT_EQ(ReadPreferenceLine(empty), nullptr);
}

TEST(PreferenceLine, DropsALineOf256BytesAndGoesOn)
{
    const std::string longest(255, 'a');
    // A line may hold 255 bytes before its line feed. The first line just fits; the second has the
    // same text, but its carriage return counts towards the length although it would be dropped
    // from the result.
    Support::MemoryFile file(longest + "\n" + longest + "\r\n" + std::string(300, 'b') + "\nnext");
    // Starts true so that the false expected after the first line must have been written by the
    // call.
    bool tooLong = true;
    EXPECT_EQ(ReadPreferenceLine(file, &tooLong), longest);
    EXPECT_FALSE(tooLong);
    // The carriage return is the 256th byte.
    EXPECT_STREQ(ReadPreferenceLine(file, &tooLong), "");
    EXPECT_TRUE(tooLong);
    // A dropped line comes back as one empty line, not as several pieces, so a caller's line count
    // stays right.
    EXPECT_STREQ(ReadPreferenceLine(file, &tooLong), "");
    EXPECT_TRUE(tooLong);
    EXPECT_STREQ(ReadPreferenceLine(file, &tooLong), "next");
    EXPECT_FALSE(tooLong);
}

TEST(PreferenceToken, SplitsAtDelimiterRuns)
{
    const struct {
        const char* myLine;
        // Whether a blank also splits. With false, "Two words " keeps its blanks, the trailing one
        // included, and only the semicolon ends it.
        bool myBlank;
        // A run of delimiters splits once, so "=(" gives no empty token between a and b. A
        // delimiter at the very start does give an empty first token. At the end of the line the
        // token is "\n", and asking again gives "\n" again.
        Strings myTokens;
    } cases[] = {
        { "float  X is 2", true, { "float", "X", "is", "2", "\n", "\n" } },
        { "Two words ;x", false, { "Two words ", "x", "\n" } },
        { " lead", true, { "", "lead", "\n" } },
        { "a=(b)&\"c\";\td", true, { "a", "b", "c", "d", "\n" } },
        { "", true, { "\n", "\n" } },
    };
    for (const auto& c : cases) {
        // Each call moves the cursor past the token it read, so the calls of one case must share
        // it.
        const char* cursor = c.myLine;
        std::string token;
        for (const std::string& expected : c.myTokens)
            EXPECT_EQ(NextPreferenceToken(token, cursor, c.myBlank), expected) << c.myLine;
    }
}

TEST(PreferenceLoader, ReadsValuesLimitsAndNames)
{
    const struct {
        const char* myType;
        // The first word may be const, which is skipped, and carriage returns inside words are
        // dropped. When is appears twice the later value wins, so "is 1 unknown is 2" gives 2.
        const char* myLine;
        // Integers are cut towards zero: 2.9 gives 2 and -2.9 gives -2. A line that ends right
        // after is gives 1, and one without is gives 0.
        float myNumber;
        // The words yes and true count as truth values even on a string line and leave the text
        // empty; other words are kept with their case.
        const char* myText;
        // The limits are -999 and 999 unless the line sets them. The later setting wins: "min -1
        // percentage" ends as 0 to 100.
        float myMin;
        float myMax;
    } cases[] = {
        { "float", "float SOME_VALUE any is 2.5", 2.5f, "", -999, 999 },
        { "int", "int SOME_VALUE is", 1, "", -999, 999 },
        { "int", "int SOME_VALUE", 0, "", -999, 999 },
        { "int", "int SOME_VALUE is 2.9", 2, "", -999, 999 },
        { "int", "int SOME_VALUE is -2.9", -2, "", -999, 999 },
        { "bool", "bool SOME_VALUE is no", 0, "", -999, 999 },
        { "bool", "bool SOME_VALUE is false", 0, "", -999, 999 },
        { "bool", "bool SOME_VALUE is 0", 0, "", -999, 999 },
        { "bool", "bool SOME_VALUE is yes", 1, "", -999, 999 },
        { "bool", "bool SOME_VALUE is true", 1, "", -999, 999 },
        { "std::string", "std::string SOME_VALUE is yes", 0, "", -999, 999 },
        { "std::string", "std::string SOME_VALUE is true", 0, "", -999, 999 },
        { "std::string", "std::string SOME_VALUE is chomp/chomp*", 0, "chomp/chomp*", -999, 999 },
        { "std::string", "std::string SOME_VALUE is Upper", 0, "Upper", -999, 999 },
        { "float", "float SOME_VALUE percentage is 50", 50, "", 0, 100 },
        { "float", "float SOME_VALUE min 1 max 5 is 3", 3, "", 1, 5 },
        { "float", "float SOME_VALUE is 3 min -1 percentage", 3, "", 0, 100 },
        { "float", "float SOME_VALUE is 1 unknown is 2", 2, "", -999, 999 },
        { "float", "const float SOME_VALUE=is(7)", 7, "", -999, 999 },
        { "float", "f\rloat SOME_VALUE is 4\r", 4, "", -999, 999 },
        { "int", "float SOME_VALUE is 3.5", 3, "", -999, 999 },
    };
    for (const auto& c : cases) {
        Fixture f;
        f.myRegistry.RegisterBlock("a.cpp", "Block");
        const std::string type = c.myType;
        // The registered option, not the first word of the line, fixes the type: the last case
        // reads a float line of 3.5 into an int option and gets 3.
        Option* const option = f.myRegistry.NewOption();
        // Start values differ from those expected for numbers and texts, so a line that was not
        // bound fails the check, even where 0 or an empty text is expected.
        if (type == "float")
            option->SetFloat(-999);
        else if (type == "int")
            option->SetInt(-999);
        else if (type == "bool")
            option->SetBool(false);
        else
            option->SetString("(unset)");
        f.Load(std::string("PREFERENCES Block\n") + c.myLine + "\n");

        // The display name comes from the name in the file: underscores become blanks and all but
        // the first letter go to lower case. The raw name keeps the file's spelling.
        EXPECT_EQ(option->GetDisplayName(), "Some value") << c.myLine;
        EXPECT_EQ(option->GetRawName(), "SOME_VALUE") << c.myLine;
        EXPECT_EQ(option->GetMin(), c.myMin) << c.myLine;
        EXPECT_EQ(option->GetMax(), c.myMax) << c.myLine;
        if (type == "float")
            EXPECT_EQ(option->GetFloat(), c.myNumber) << c.myLine;
        else if (type == "int")
            EXPECT_EQ(option->GetInt(), static_cast<int>(c.myNumber)) << c.myLine;
        else if (type == "bool")
            EXPECT_EQ(option->GetBool(), c.myNumber != 0) << c.myLine;
        else
            EXPECT_EQ(option->GetString(), c.myText) << c.myLine;
    }
}

TEST(PreferenceLoader, HoldsIntegersWithinTheirRange)
{
    Fixture f;
    f.myRegistry.RegisterBlock("a.cpp", "Block");
    // The returned pointer leads to the option's value, so loading changes what it reads without a
    // further call.
    int* const big = RegisterInt(f.myRegistry, 0);
    int* const small = RegisterInt(f.myRegistry, 0);
    // Values beyond the int range stop at its ends rather than wrap.
    f.Load("PREFERENCES Block\nint BIG is 1e20\nint SMALL is -1e20\n");
    EXPECT_EQ(*big, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(*small, -2147483647 - 1);
}

TEST(PreferenceLoader, BindsLinesByPositionAcrossBlocks)
{
    Fixture f;
    f.myRegistry.RegisterBlock("a.cpp", "Ghost");
    float* const speed = RegisterFloat(f.myRegistry, 0);
    int* const count = RegisterInt(f.myRegistry, 0);
    f.myRegistry.RegisterBlock("b.cpp", "Wizard Spells");
    bool* const on = RegisterBool(f.myRegistry, false);
    // A vector takes three options in a row, so the registry holds speed 0, count 1, on 2, the
    // point 3 to 5 and tag 6.
    Vector* const point = RegisterVector(f.myRegistry);
    std::string* const tag = RegisterString(f.myRegistry, "");

    Support::BoxCapture boxes;
    // A block's lines go to its options in registration order, whatever names they carry. The
    // indented line is passed over without a box and uses up no option; otherwise 9 would land in
    // the point's x.
    f.Load("// The wizard first; names are the file's own.\n"
           "PREFERENCES Wizard Spells\n"
           "bool SPELLS_ON is yes\n"
           "\tfloat INDENTED is 9\n"
           "Vector SOME_POINT is 1 2 3\n"
           "std::string TAG is x\n"
           "PREFERENCES Ghost\n"
           "float GHOST_SPEED is 4.5\n"
           "int GHOST_COUNT is 3\n");
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(*speed, 4.5f);
    EXPECT_EQ(*count, 3);
    EXPECT_TRUE(*on);
    EXPECT_EQ(point->x, 1.0f);
    EXPECT_EQ(point->y, 2.0f);
    EXPECT_EQ(point->z, 3.0f);
    EXPECT_EQ(*tag, "x");
    EXPECT_EQ(f.myRegistry.Get(3)->GetDisplayName(), "Some point x");
    EXPECT_EQ(f.myRegistry.Get(4)->GetDisplayName(), "Some point y");
    EXPECT_EQ(f.myRegistry.Get(5)->GetDisplayName(), "Some point z");
    // The three parts have display names of their own but share the raw name of their one line.
    EXPECT_EQ(f.myRegistry.Get(3)->GetRawName(), "SOME_POINT");

    // The file order: the wizard's five, then the ghost's two.
    ASSERT_EQ(f.myLoader.GetBlockCount(), 2);
    EXPECT_EQ(f.myLoader.GetBlock(0)->myName, "Wizard Spells");
    // The loader numbers options in the order the file binds them, not as registered: the wizard's
    // block comes first and gets 0 to 4.
    EXPECT_EQ(f.myLoader.GetBlock(0)->myIndices, (std::vector<int> { 0, 1, 2, 3, 4 }));
    EXPECT_EQ(f.myLoader.GetBlock(1)->myIndices, (std::vector<int> { 5, 6 }));
    // Loader index 5 is therefore registry index 0, the ghost's speed. The two numberings must not
    // be mixed.
    EXPECT_EQ(f.myLoader.GetOption(5), f.myRegistry.Get(0));
    EXPECT_EQ(f.myLoader.FindInBlock("Ghost", 1), f.myRegistry.Get(1));
    // Positions count options, not lines: the tag is on the block's third bound line but at
    // position 4, after the flag and the vector's three parts.
    EXPECT_EQ(f.myLoader.FindInBlock("Wizard Spells", 4), f.myRegistry.Get(6));
    EXPECT_EQ(f.myLoader.FindOptionByName("GHOST_SPEED"), f.myRegistry.Get(0));
    // An option is found by its raw name or by its display name in another case, but not by a part
    // of the name, as GHOST shows.
    EXPECT_EQ(f.myLoader.FindOptionByName("some point Y"), f.myRegistry.Get(4));
    EXPECT_EQ(f.myLoader.FindOptionByName("GHOST"), nullptr);

    // Past the end and unknown names give null.
    EXPECT_EQ(f.myLoader.FindInBlock("Ghost", 2), nullptr);
    EXPECT_EQ(f.myLoader.FindInBlock("Ghost", -1), nullptr);
    EXPECT_EQ(f.myLoader.FindInBlock("Nobody", 0), nullptr);
    // Seven options and two blocks are bound so far, so 7 and 2 are the first indices past the
    // end.
    EXPECT_EQ(f.myLoader.GetOption(7), nullptr);
    EXPECT_EQ(f.myLoader.GetBlock(2), nullptr);

    // A second reading binds again, appends, and puts the new name first.
    f.Load("PREFERENCES Ghost\nfloat FAST is 6\n", "level");
    // The second file starts again at the block's first option, so its one line replaces the speed
    // although it is called FAST.
    EXPECT_EQ(*speed, 6.0f);
    EXPECT_EQ(f.myRegistry.Get(0)->GetDisplayName(), "Fast Ghost speed");
    EXPECT_EQ(f.myLoader.GetBlockCount(), 3);
    // The same option gets a second loader index, 7, in a new third block; the earlier entries
    // stay.
    EXPECT_EQ(f.myLoader.GetBlock(2)->myIndices, (std::vector<int> { 7 }));
}

TEST(PreferenceLoader, SurplusLinesBindTheNextBlock)
{
    Fixture f;
    f.myRegistry.RegisterBlock("a.cpp", "A");
    float* const first = RegisterFloat(f.myRegistry, 0);
    f.myRegistry.RegisterBlock("b.cpp", "B");
    float* const second = RegisterFloat(f.myRegistry, 0);
    // Block A has one option, so its second line runs on into the next registered one, which
    // belongs to B. Dropping an option from the code without its line in the file shifts the
    // values after it in this way.
    f.Load("PREFERENCES A\nfloat ONE is 1\nfloat TWO is 2\n");
    EXPECT_EQ(*first, 1.0f);
    EXPECT_EQ(*second, 2.0f);
    EXPECT_EQ(f.myRegistry.Get(1)->GetDisplayName(), "Two");
}

TEST(PreferenceLoader, ConditionsChooseTheValue)
{
    for (const bool hard : { true, false }) {
        Fixture f;
        f.myRegistry.RegisterBlock("a.cpp", "Block");
        // Registered first, since the later lines name this flag as their condition and its value
        // must be bound by then.
        RegisterBool(f.myRegistry, false);
        float* const speed = RegisterFloat(f.myRegistry, 0);
        Vector* const point = RegisterVector(f.myRegistry);
        // A true condition takes the first value and a false one the second. For the vector it
        // chooses between whole triples, 1 2 3 or 4 5 6.
        f.Load(std::string("PREFERENCES Block\nbool SOME_FLAG is ") + (hard ? "yes" : "no")
            + "\nfloat SPEED percentage is SOME_FLAG 80 50\nVector POINT is SOME_FLAG 1 2 3 4 5 6\n");
        EXPECT_EQ(*speed, hard ? 80.0f : 50.0f);
        EXPECT_EQ(f.myRegistry.Get(1)->GetMin(), 0.0f);
        EXPECT_EQ(f.myRegistry.Get(1)->GetMax(), 100.0f);
        EXPECT_EQ(point->x, hard ? 1.0f : 4.0f);
        EXPECT_EQ(point->y, hard ? 2.0f : 5.0f);
        EXPECT_EQ(point->z, hard ? 3.0f : 6.0f);
    }
}

TEST(PreferenceLoader, AnUnknownConditionIsReportedOnceAndFalse)
{
    Fixture f;
    f.myRegistry.RegisterBlock("a.cpp", "Block");
    float* const first = RegisterFloat(f.myRegistry, 0);
    float* const second = RegisterFloat(f.myRegistry, 0);
    Support::BoxCapture boxes;
    // An unknown name counts as false, so FIRST skips 7 and takes 8. In SECOND the false condition
    // leads on to the next one, which is false too, and 9 is left.
    f.Load("PREFERENCES Block\nfloat FIRST is NOPE 7 8\nfloat SECOND is NOPE 7 NOPE 5 9\n");
    EXPECT_EQ(*first, 8.0f);
    EXPECT_EQ(*second, 9.0f);
    // One box for the name although three conditions use it; it names the option that met it
    // first.
    EXPECT_EQ(Texts(boxes), (Strings { "No option matched condition NOPE\nFirst" }));
}

TEST(PreferenceLoader, LinesWithNothingToBindAreSkippedAndReportedOncePerBlock)
{
    Fixture f;
    f.myRegistry.RegisterBlock("a.cpp", "Block");
    float* const value = RegisterFloat(f.myRegistry, 0);
    Support::BoxCapture boxes;
    // Four groups of lines find no option: those before any block, those under an unknown name,
    // those under "Block " whose trailing blank is part of the name, and those after the last
    // registered option.
    f.Load("float EARLY is 1\nfloat EARLIER is 1\n"
           "PREFERENCES Nobody\nfloat LOST is 2\nfloat LOST_TOO is 2\n"
           "PREFERENCES Block \nfloat TRAILING is 3\n"
           "PREFERENCES Block\nfloat VALUE is 4\nfloat EXTRA is 5\nVector MORE is 1 2 3\n"
           "const bogus X is 6\n");
    const std::string path = f.myFolder / "p.txt";
    EXPECT_EQ(Texts(boxes), (Strings {
        "Preference line before the first PREFERENCES line; it was skipped.\n" + path + " line 1",
        "No registered block has this name; its lines were skipped.\nNobody (" + path + " line 4)",
        "No registered block has this name; its lines were skipped.\nBlock  (" + path + " line 7)",
        "More preference lines than registered options; the rest were skipped.\nBlock (" + path + " line 10)",
    }));
    EXPECT_EQ(*value, 4.0f);
    EXPECT_EQ(f.myRegistry.Get(0)->GetDisplayName(), "Value");
    // The two blocks that matched nothing are counted too, which puts the real one at index 2.
    ASSERT_EQ(f.myLoader.GetBlockCount(), 3);
    EXPECT_EQ(f.myLoader.GetBlock(2)->myIndices, (std::vector<int> { 0 }));
}

TEST(PreferenceLoader, ALineOfAnotherTypeIsReportedAndStoredAsRegistered)
{
    Fixture f;
    f.myRegistry.RegisterBlock("a.cpp", "Block");
    int* const count = RegisterInt(f.myRegistry, 5);
    float* const speed = RegisterFloat(f.myRegistry, 1.0f);
    bool* const on = RegisterBool(f.myRegistry, false);
    std::string* const tag = RegisterString(f.myRegistry, "old");
    Vector* const point = RegisterVector(f.myRegistry);
    int* const last = RegisterInt(f.myRegistry, 0);
    float* const afterLast = RegisterFloat(f.myRegistry, 0);
    // Gives the z of the vector line LAST a place, as that line starts at an int and needs three
    // options in a row.
    RegisterFloat(f.myRegistry, 0);
    Support::BoxCapture boxes;
    // The number is turned into the registered type: 7.9 becomes 7 in an int, 1 becomes true and 3
    // becomes the text "3". The int line POINT fills only the vector's x; the two float lines
    // after it match y and z and raise no box.
    f.Load("PREFERENCES Block\n"
           "float COUNT is 7.9\n"
           "int SPEED is 2\n"
           "float ON is 1\n"
           "float TAG is 3\n"
           "int POINT is 4\n"
           "float POINT_Y is 5.5\n"
           "float POINT_Z is 6\n"
           "Vector LAST is 8 9 10\n");
    EXPECT_EQ(*count, 7);
    EXPECT_EQ(*speed, 2.0f);
    EXPECT_TRUE(*on);
    EXPECT_EQ(*tag, "3");
    EXPECT_EQ(point->x, 4.0f);
    EXPECT_EQ(point->y, 5.5f);
    // The vector line is split over whatever options come next: 8 into the int, 9 and 10 into the
    // two floats.
    EXPECT_EQ(*last, 8);
    EXPECT_EQ(*afterLast, 9.0f);
    // A line of another type must not change the option's type, or the pointer handed out at
    // registration would no longer fit the value.
    const int registered[] = { Option::INT, Option::FLOAT, Option::BOOL, Option::STRING, Option::FLOAT };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.myRegistry.Get(i)->GetType(), registered[i]) << i;
    // One box per line, the vector line included, naming the option, the file and the line.
    const std::string path = f.myFolder / "p.txt";
    const std::string title = "Preference line of another type than its registered option; the value was stored as the registered type.\n";
    EXPECT_EQ(Texts(boxes), (Strings {
        title + "Count (" + path + " line 2)",
        title + "Speed (" + path + " line 3)",
        title + "On (" + path + " line 4)",
        title + "Tag (" + path + " line 5)",
        title + "Point x (" + path + " line 6)",
        title + "Last (" + path + " line 9)",
    }));
}

TEST(PreferenceLoader, ALongLineIsReportedAndTheFileReadOn)
{
    Fixture f;
    f.myRegistry.RegisterBlock("a.cpp", "Block");
    float* const value = RegisterFloat(f.myRegistry, 0);
    Support::BoxCapture boxes;
    f.Load("PREFERENCES Block\n// " + std::string(300, '-') + "\nfloat VALUE is 4\n");
    EXPECT_EQ(*value, 4.0f);
    EXPECT_EQ(Texts(boxes), (Strings { "Preference line longer than 255 characters; it was skipped.\n" + (f.myFolder / "p.txt") + " line 2" }));
}

TEST(PreferenceLoader, TheTextFormWinsOverTheDataForm)
{
    Fixture f;
    f.myRegistry.RegisterBlock("a.cpp", "Block");
    float* const value = RegisterFloat(f.myRegistry, 0);
    // With the .dat file alone the loader falls back to it; once the .txt file stands beside it,
    // the same call reads the text.
    f.myFolder.Write("Config/Preferences.dat", "PREFERENCES Block\nfloat VALUE is 1\n");
    f.myLoader.LoadFile(f.myFolder / "Config/Preferences");
    EXPECT_EQ(*value, 1.0f);
    f.myFolder.Write("Config/Preferences.txt", "PREFERENCES Block\nfloat VALUE is 2\n");
    f.myLoader.LoadFile(f.myFolder / "Config/Preferences");
    EXPECT_EQ(*value, 2.0f);
}

TEST(PreferenceLoader, AFileUnderNeitherNameThrowsTheOpenError)
{
    Fixture f;
    // Makes the Config folder exist, so only the preference file itself is lacking.
    f.myFolder.Write("Config/Other.txt", "");
    // Lets the load use a relative name, so the expected message does not depend on where the
    // temporary folder lies.
    const Support::CurrentDir current(f.myFolder.Path());
    try {
        f.myLoader.LoadFile("Config/Preferences");
        FAIL() << "no exception";
    } catch (const Os::File::Exception& error) {
        // The message names the .dat file because that form is tried last, after .txt.
        EXPECT_EQ(error.GetMessage(), "Could not open file 'Config/Preferences.dat'. [err 0x2, 2]\n");
    }
}
