// Reading and checking animation list files.
#include "Technology/Code/Vandrel/AnimManager/AnimList.h"

#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "Technology/Code/Base/Os/FileSystem.h"
#include "Technology/Code/Base/Os/Parser.h"
#include "Technology/Code/Base/Os/StdioFile.h"

#include <memory>

namespace AnimSystem {

namespace {

using Os::Parser;
using Token = Os::Parser::Token;

// Turns the text of a list file into Anim records and indexes them by id and name. Load opens the
// file and hands the stream to Read, which has a ListReader parse one anim block at a time and
// passes each finished record to Add. ReadBlock walks a braced block, and the item readers call it
// again for the source and ntag blocks nested inside. Required items are checked once their block
// has closed, so the items of a block may come in any order. Faults leave as exceptions, so a
// block that fails is never added.
struct Keys {
    Token myAnim = Token::MakeKeyword("anim");
    Token myId = Token::MakeKeyword("id");
    Token myName = Token::MakeKeyword("name");
    Token mySource = Token::MakeKeyword("source");
    Token myFilename = Token::MakeKeyword("filename");
    Token myRepeat = Token::MakeKeyword("repeat");
    Token myNtag = Token::MakeKeyword("ntag");
    Token myFrame = Token::MakeKeyword("frame");
    Token myTime = Token::MakeKeyword("time");
    Token myType = Token::MakeKeyword("type");
    Token myParam = Token::MakeKeyword("param");
};

// The tokens are made on the first call and shared from then on, so readers compare against ready
// tokens instead of building them for each item.
const Keys& TheKeys()
{
    static const Keys keys;
    return keys;
}

const char* const LOAD = "AnimSystem::AnimList::Load - ";

// The faults of a list's content carry their message alone: it names the file already.
[[noreturn]] void Fault(const std::string& message)
{
    // The message goes in as an argument, not as the format, because it quotes names and tokens
    // from the file that may contain a percent sign.
    throw Exception("", 0, "%s", message.c_str());
}

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// Reads the anims of one file, one block at a time.
class ListReader {
public:
    ListReader(Os::IFile& stream, const std::string& path)
        : myParser(stream, path, 0, 0)
        , myPath(path)
    {
    }

    // False at the end of the file; any token other than the keyword is the parser's error.
    bool ReadAnim(AnimList::Anim& anim)
    {
        // The false makes the end of the file an ordinary answer here, since a list may stop
        // between blocks. Inside a block ReadBlock treats it as an error.
        if (!myParser.Expect(TheKeys().myAnim, false))
            return false;
        ReadBlock([&](const Token& token) { ReadAnimItem(token, anim); });
        // -1 is the value a new Anim starts with, so an id of -1 written in the file is reported
        // as missing too.
        if (anim.myId == -1)
            Fault(LOAD + ("missing id in anim block in file " + Quoted(myPath) + "\n"));
        if (anim.myName.empty())
            Fault(LOAD + ("missing name in anim block in file " + Quoted(myPath) + "\n"));
        // Comes last because its message quotes the id and name, which the two checks above have
        // established.
        if (anim.mySources.empty())
            Fault(LOAD + ("animation with id " + Quoted(std::to_string(anim.myId)) + " and name " + Quoted(anim.myName) +
                " has no animation source\n"));
        return true;
    }

private:
    // "{", then each item through readItem until "}".
    template <typename ReadItem>
    void ReadBlock(const ReadItem& readItem)
    {
        myParser.Expect(Parser::OpenBrace(), true);
        Token token;
        for (;;) {
            if (!myParser.GetToken(token, false))
                THROW_EXCEPTION("AnimSystem::AnimList::Load - unexpected end of file in '%s'\n", myPath.c_str());
            // No depth count is needed: an item that opens a block of its own reads up to and
            // including that block's closing brace, so a brace seen here ends this block.
            if (token == Parser::CloseBrace())
                return;
            readItem(token);
        }
    }

    [[noreturn]] void UnknownToken(const Token& token, const char* block) const
    {
        Fault(LOAD + ("unknown token " + Quoted(myParser.TokenText(token)) + " found in " + Quoted(myPath) +
            " while parsing " + block + "\n"));
    }

    // "for animation source '...' in source block for anim '...' in file '...'".
    std::string Place(const AnimList::Source& source, const AnimList::Anim& anim) const
    {
        return "for animation source " + Quoted(source.myFilename) + " in source block for anim " + Quoted(anim.myName) +
            " in file " + Quoted(myPath) + "\n";
    }

    void ReadAnimItem(const Token& token, AnimList::Anim& anim)
    {
        const Keys& keys = TheKeys();
        if (token == keys.myId) {
            myParser.GetInt(anim.myId, true);
            // -1 is let through for ReadAnim to report as missing; -2 or 65536 is refused here,
            // with the value in the message.
            if (anim.myId < -1 || anim.myId > AnimList::MAX_ID)
                Fault(LOAD + ("invalid id " + Quoted(std::to_string(anim.myId)) + " in anim block in file " + Quoted(myPath) +
                    "\n"));
        } else if (token == keys.myName) {
            myParser.GetString(anim.myName, true);
        } else if (token == keys.mySource) {
            // Tested before the block is read: with 64 sources held, the next source keyword
            // throws at once.
            if (anim.mySources.size() == AnimList::MAX_SOURCES)
                Fault(LOAD + ("more than " + std::to_string(AnimList::MAX_SOURCES) + " sources in anim block in file " +
                    Quoted(myPath) + "\n"));
            // A fresh record for each block, so a source without a repeat item keeps 0, the same
            // as "none".
            AnimList::Source source;
            ReadBlock([&](const Token& item) { ReadSourceItem(item, source, anim); });
            if (source.myFilename.empty())
                Fault(LOAD + ("missing filename in source block for anim " + Quoted(anim.myName) + " in file " +
                    Quoted(myPath) + "\n"));
            anim.mySources.push_back(std::move(source));
        } else {
            UnknownToken(token, "an anim block");
        }
    }

    // The anim is passed only to name it in messages. Its name is still empty there if the source
    // block stands before the name item.
    void ReadSourceItem(const Token& token, AnimList::Source& source, const AnimList::Anim& anim)
    {
        const Keys& keys = TheKeys();
        if (token == keys.myFilename) {
            myParser.GetString(source.myFilename, true);
        } else if (token == keys.myRepeat) {
            std::string word;
            myParser.GetString(word, true);
            if (word == "loop")
                source.myRepeat = 1;
            else if (word == "none")
                source.myRepeat = 0;
            else
                Fault(LOAD + ("unexpected repeat value " + Quoted(word) + " in file " + Quoted(myPath) + "\n"));
        } else if (token == keys.myNtag) {
            if (source.myNtags.size() == AnimList::MAX_NTAGS)
                Fault(LOAD + ("more than " + std::to_string(AnimList::MAX_NTAGS) + " ntag blocks " + Place(source, anim)));
            AnimList::Ntag ntag;
            ReadBlock([&](const Token& item) { ReadNtagItem(item, ntag); });
            // A mark needs one usable position, a frame or a time from 0 up. The negated
            // comparison makes a NaN time fail as well. Frame -1 with time 0.5 passes; frame -1
            // with time -1 throws.
            if (ntag.myFrame < 0 && !(ntag.myTime >= 0.0f))
                Fault(LOAD + ("invalid frame index " + Quoted(std::to_string(ntag.myFrame)) + " in ntag block " +
                    Place(source, anim)));
            if (ntag.myType < 0)
                Fault(LOAD + ("invalid notification type " + Quoted(std::to_string(ntag.myType)) + " in ntag block " +
                    Place(source, anim)));
            source.myNtags.push_back(ntag);
        } else {
            UnknownToken(token, "a source block");
        }
    }

    // Stores values without judging them. Frame and time are valid only as a pair and may come in
    // either order, so ReadSourceItem checks them after the closing brace.
    void ReadNtagItem(const Token& token, AnimList::Ntag& ntag)
    {
        const Keys& keys = TheKeys();
        if (token == keys.myFrame)
            myParser.GetInt(ntag.myFrame, true);
        else if (token == keys.myTime)
            myParser.GetFloat(ntag.myTime, true);
        else if (token == keys.myType)
            myParser.GetInt(ntag.myType, true);
        else if (token == keys.myParam)
            myParser.GetInt(ntag.myParam, true);
        else
            UnknownToken(token, "a ntag block");
    }

    Parser myParser;
    // A reference, not a copy: the string given to the constructor must outlive the reader, as the
    // path parameter of Read does.
    const std::string& myPath;
};

} // namespace

void AnimList::Load(const std::string& path)
{
    if (!FileSystem::Exists(path))
        THROW_EXCEPTION("AnimSystem::AnimList::Load - file '%s' does not exist\n", path.c_str());
    const std::unique_ptr<Os::StdioFile> stream = FileServices::Instance().OpenFile(path);
    Read(*stream, path);
}

void AnimList::Read(Os::IFile& stream, const std::string& path)
{
    ListReader reader(stream, path);
    for (;;) {
        // A new record for each round, so nothing read for one block carries over and the checks
        // for missing items start from the defaults.
        Anim anim;
        if (!reader.ReadAnim(anim))
            return;
        Add(anim);
    }
}

// The three checks run before the first write, so a refused anim leaves the vector and both maps
// as they were.
void AnimList::Add(const Anim& anim)
{
    const char* const add = "AnimSystem::AnimList::Add - ";
    if (myById.count(anim.myId) != 0)
        Fault(add + ("an animation with id " + std::to_string(anim.myId) + " already exists\n"));
    if (myByName.count(anim.myName) != 0)
        Fault(add + ("an animation with name " + anim.myName + " already exists\n"));
    if (myAnims.size() == MAX_ANIMS)
        Fault(add + ("more than " + std::to_string(MAX_ANIMS) + " animations\n"));
    // The maps hold indexes, not pointers, because push_back may move the vector's storage. The
    // size before the push is the new anim's index: 0 for the first, 1 for the second.
    myById[anim.myId] = myAnims.size();
    myByName[anim.myName] = myAnims.size();
    myAnims.push_back(anim);
}

// The pointer leads into the vector, so a later Add may invalidate it. The same holds for
// FindByName.
const AnimList::Anim* AnimList::FindById(const int32_t id) const
{
    const auto found = myById.find(id);
    return found == myById.end() ? nullptr : &myAnims[found->second];
}

const AnimList::Anim* AnimList::FindByName(const std::string& name) const
{
    const auto found = myByName.find(name);
    return found == myByName.end() ? nullptr : &myAnims[found->second];
}

} // namespace AnimSystem
