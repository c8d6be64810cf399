// The reader and writer of the one text format of all data files: tokens, typed reads, blocks.
#pragma once
#include "Technology/Code/Base/Os/IFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Os {

class Parser {
public:
    // One token of the format. Words compare by their hash alone, so without regard to case.
    class Token {
    public:
        static constexpr int32_t STRING = 0;
        static constexpr int32_t INTEGER = 1;
        static constexpr int32_t FLOAT = 2;
        static constexpr int32_t WORD = 3;

        Token() = default;
        // The hash is computed for words only.
        Token(int32_t type, std::string text);
        // A word token; every format's keywords are made this way, once.
        static Token MakeKeyword(const std::string& text);
        // The rotate-add hash of a word: 'A' to 'Z' count as lower case, other bytes as signed.
        static uint32_t HashWord(const std::string& text);

        // Equal only when the types are: strings by bytes, numbers by value, words by hash.
        bool operator==(const Token& other) const;
        // A string matches exactly equal text, a word any text of its hash; numbers never match.
        bool Matches(const std::string& text) const;
        bool MatchesText(const char* text) const;
        // "0x" and hexadecimal digits, else the decimal value; wraps to 32 bits.
        int32_t AsInt() const;
        // AsInt for integers, the decimal value of the text otherwise.
        float AsFloat() const;
        std::string Text() const;

        int32_t GetType() const { return myType; }
        uint32_t GetHash() const { return myHash; }

    private:
        std::string myText;
        int32_t myType = STRING;
        uint32_t myHash = 0;
    };

    // A reader of one "{ ... }" block. Blocks are never deleted through this interface.
    class IBlock {
    public:
        explicit IBlock(std::string name);

        // Reads the rest of the item that token begins.
        virtual bool ParseItem(Parser& parser, const Token& token) = 0;
        // "{", then every item until "}".
        virtual void Parse(Parser& parser);
        virtual void Write(Parser& parser) = 0;
        // Writes the items between the braces; nothing in the base.
        virtual void WriteItems(Parser& parser);

        const std::string& GetName() const { return myName; }

    protected:
        ~IBlock();
        // The canonical form: keyword, a line with "{", the items one level in, a line with "}".
        void WriteBlock(Parser& parser, const Token& keyword);

    private:
        std::string myName;
    };

    // The keywords of the format itself.
    static const Token& OpenBrace();
    static const Token& CloseBrace();

    // Reads the caller's stream, which it keeps; positions count from line and column.
    explicit Parser(IFile& stream, std::string name = std::string(), int32_t line = 0, int32_t column = 0);
    // Opens path through the file services (whose open errors pass through); counts from 0, 0.
    explicit Parser(const std::string& path);
    virtual ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    std::string GetName() const { return myName; }
    int32_t GetLine() const { return myLine; }
    int32_t GetColumn() const { return myColumn; }

    // Each read returns false at the end of the input, or throws there when required.
    virtual bool Expect(const Token& expected, bool required);
    virtual bool ExpectType(Token& token, int32_t type, bool required);
    // The token pushed back last, else the next token of the input.
    virtual bool GetToken(Token& token, bool required);
    // Returns how many tokens are now pushed back.
    virtual int PushBack(const Token& token);
    // table ends with an empty string.
    virtual bool GetChoice(int& index, const char* const* table, bool required);
    // The typed reads leave the output as it was when they return false.
    virtual bool GetString(std::string& text, bool required);
    virtual bool GetBool(bool& value, bool required);
    virtual bool GetFloat(float& value, bool required);
    virtual bool GetUInt(uint32_t& value, bool required);
    virtual bool GetInt(int32_t& value, bool required);

    // The writer: the first value of a line is indented, the others follow one blank apart.
    virtual void WriteToken(const Token& token);
    virtual void WriteChoice(int index, const Token* table);
    // Between double quotes, unescaped.
    virtual void WriteString(const std::string& text);
    virtual void WriteBool(bool value);
    virtual void WriteFloat(float value);
    virtual void WriteUInt(uint32_t value);
    virtual void WriteInt(int32_t value);
    // "//" and the text, then a line end.
    virtual void WriteComment(const std::string& text);
    virtual void NewLine();
    virtual void Indent();
    // Never below 0; returns the new level.
    virtual int Unindent();
    virtual void WriteSeparator();
    virtual void WriteIndent();

    // The typed reads' conversions of a token already read, with their error texts.
    int32_t TokenToInt(const Token& token) const;
    uint32_t TokenToUInt(const Token& token) const;
    float TokenToFloat(const Token& token) const;
    bool TokenToBool(const Token& token) const;
    std::string TokenText(const Token& token) const;

    // Throws Exception "Error parsing '<name>' (line: L col: C): <detail>".
    [[noreturn]] void Error(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    static constexpr uint32_t BUFFER_SIZE = 1024;

    bool Lex(Token& token);
    bool TakeByte(char& byte);
    void CountPosition(char byte);
    bool LexNumber(Token& token);
    bool LexHexadecimal(Token& token);
    bool LexFloat(Token& token);
    bool LexString(Token& token);
    void TakeEscape();
    bool LexWord(Token& token);
    bool Finish(Token& token, int32_t type);
    void WriteValue(const std::string& text);
    void WriteText(const std::string& text);

    IFile* myStream;
    std::unique_ptr<IFile> myOwnedStream;
    std::vector<Token> myPushedBack;
    std::string myName;
    int32_t myLine;
    int32_t myColumn;
    int32_t myIndentLevel = 0;
    bool myAtLineStart = true;
    bool myAtEnd = false;
    char myBuffer[BUFFER_SIZE];
    uint32_t myCurrent = 0;
    uint32_t myEnd = 0;
    std::string myText;
    Token myScratch;
};

} // namespace Os
