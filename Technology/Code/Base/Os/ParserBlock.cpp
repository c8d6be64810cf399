// The reading and writing of one "{ ... }" block of the text format.
#include "Technology/Code/Base/Os/Parser.h"

namespace Os {

Parser::IBlock::IBlock(std::string name)
    : myName(std::move(name))
{
}

Parser::IBlock::~IBlock() = default;

void Parser::IBlock::Parse(Parser& parser)
{
    // At the end of the input the first item read below reports it.
    parser.Expect(OpenBrace(), false);
    Token token;
    for (;;) {
        parser.GetToken(token, true);
        if (token == CloseBrace())
            return;
        ParseItem(parser, token);
    }
}

void Parser::IBlock::WriteItems(Parser&)
{
}

void Parser::IBlock::WriteBlock(Parser& parser, const Token& keyword)
{
    parser.WriteToken(keyword);
    parser.NewLine();
    parser.WriteToken(OpenBrace());
    parser.NewLine();
    parser.Indent();
    WriteItems(parser);
    parser.Unindent();
    parser.WriteToken(CloseBrace());
    parser.NewLine();
}

} // namespace Os
