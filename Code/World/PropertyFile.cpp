// Property files: lines into fields, keywords into records, links through the land's objects.
#include "Code/World/PropertyFile.h"

#include "Code/Preferences/PreferenceLoader.h"
#include "Code/World/ArenaServices.h"
#include "Code/World/LandTypes.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "Technology/Code/Base/Os/ParserNumber.h"
#include "Technology/Code/Base/Os/Path.h"
#include "Technology/Code/Base/Os/ShowError.h"

#include <cctype>
#include <cmath>

namespace PropertyFile {

namespace {

// Parses the text of a property file into one list of records per surface. Read hands each line to
// a Reader, which appends records to the last surface of its Contents and opens a new surface at
// each blank line, so a surface's place in the vector is its number in the file. Bad lines are
// reported without stopping the reading. PathFor chooses which file belongs to a model.
constexpr int FIELD_COUNT = 4;

std::string UpperCase(std::string text)
{
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

float NumberOr(const std::string& field, const float absent)
{
    return field.empty() ? absent : Os::DecimalFloat(field.c_str());
}

// The zero-based surface of a one-based number: only 1 to 255 name a surface a byte can hold.
uint8_t LinkIndexOf(const std::string& field)
{
    const float index = std::trunc(Os::DecimalFloat(field.c_str()) - 1.0f);
    // Written as a negation so that NaN also ends here, before a cast that would be undefined for
    // it.
    if (!(index >= 0.0f && index < PropertyRecord::NO_LINK_TARGET))
        return PropertyRecord::NO_LINK_TARGET;
    return static_cast<uint8_t>(index);
}

// Holds the path by reference, so the string must outlive the reader.
class Reader {
public:
    Reader(const std::string& path, const ILand* land) : myPath(path), myLand(land) {}

    void ReadLine(const std::string& line)
    {
        // The first line opens the first surface, even when it is blank: a blank line followed by
        // an ICE line gives an empty surface and then one with ICE. A file without lines gives no
        // surfaces.
        if (myContents.mySurfaces.empty())
            myContents.mySurfaces.emplace_back();
        if (line.empty()) {
            myContents.mySurfaces.emplace_back();
            return;
        }
        std::string fields[FIELD_COUNT];
        for (int i = 0; i < FIELD_COUNT; ++i)
            fields[i] = StringWord(line, i);
        const int32_t code = LandTypes::FromName(UpperCase(fields[0]));
        if (code == LAND_NONE) {
            Skip(line);
            return;
        }
        PropertyRecord record;
        record.myCode = code;
        record.myA = NumberOr(fields[1], record.myA);
        record.myB = NumberOr(fields[2], record.myB);
        record.myC = NumberOr(fields[3], record.myC);
        if (LandTypes::IsLinkStyle(code))
            Link(record, fields[1], fields[2]);
        if (code == INVISIBLE)
            myContents.myHasInvisible = true;
        myContents.mySurfaces.back().myProperties.push_back(record);
    }

    // Moves the result out, so it must be the last call on the reader.
    Contents Take() { return std::move(myContents); }

private:
    // A block may begin with its own number; '#' starts a comment.
    void Skip(const std::string& line)
    {
        // The count of surfaces is the one-based number of the open block: in the second block a
        // line "2" is passed over and a line "3" is reported.
        const int block = static_cast<int>(myContents.mySurfaces.size());
        if (Os::DecimalInt(line.c_str()) == block || line[0] == '#')
            return;
        ShowError(myPath, UNRECOGNISED + line);
    }

    // The two halves are checked separately, so one line can cause two reports. A half that fails
    // keeps the record's default, and ReadLine still stores the record.
    void Link(PropertyRecord& record, const std::string& object, const std::string& surface)
    {
        const int index = myLand ? myLand->FindObjectIndex(object) : -1;
        if (index < 0 || index > MAX_LINKED_OBJECT)
            ShowError(myPath, NO_SUCH_OBJECT + object);
        else
            record.myLinkObject = static_cast<uint8_t>(index);
        if (surface.empty())
            ShowError(myPath, NOT_ENOUGH_ARGUMENTS);
        else
            record.myLinkIndex = LinkIndexOf(surface);
    }

    const std::string& myPath;
    const ILand* myLand;
    Contents myContents;
};

} // namespace

Contents Read(Os::IFile& stream, const std::string& path, const ILand* land)
{
    Reader reader(path, land);
    bool tooLong = false;
    while (const char* line = ReadPreferenceLine(stream, &tooLong)) {
        // The overlong line is dropped, but the surfaces read before it are kept.
        if (tooLong)
            break;
        reader.ReadLine(line);
    }
    return reader.Take();
}

std::string PathFor(const std::string& modelPath)
{
    std::string folder;
    std::string name;
    std::string extension;
    Os::SplitPath(modelPath, folder, name, extension);
    const std::string base = folder + "/" + name + ".properties";
    // The ".dat" path is returned without a check that it exists.
    return FileServices::Instance().Exists(base + ".txt") ? base + ".txt" : base + ".dat";
}

} // namespace PropertyFile
