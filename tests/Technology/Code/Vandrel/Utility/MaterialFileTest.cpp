// Material files: what each key reads, the canonical writer, the round trip and the errors.
#include "Technology/Code/Vandrel/Utility/MaterialFile.h"

#include "Technology/Code/Base/Os/Exception.h"
#include "tests/Support/MemoryFile.h"
#include "tests/Technology/Code/Vandrel/Utility/ErrorText.h"

#include <gtest/gtest.h>

namespace {

using Utility::Factory;

// Material text held in memory is parsed into a MaterialBlock, and blocks are written back to
// text, so no test here touches the disk. Read is the way in for nearly all the tests, Written
// turns a block into its canonical text, and ReadError runs Read for its exception message. The
// round-trip test chains them: read, write, read again, write again. The parser is named "m",
// which is the name the expected error messages carry.
Factory::MaterialBlock Read(const std::string& text)
{
    Support::MemoryFile file(text);
    Os::Parser parser(file, "m");
    Factory::MaterialBlock block("dir");
    block.ReadFile(parser);
    return block;
}

// The parser acts as a writer over an initially empty memory file, and the text is taken from the
// file afterwards. Line ends come back as written, so expected texts must spell out \r\n.
std::string Written(Factory::MaterialBlock& block)
{
    Support::MemoryFile file;
    Os::Parser parser(file);
    block.Write(parser);
    return file.Text();
}

// The message of the exception reading text throws; empty when it reads.
std::string ReadError(const std::string& text)
{
    // The parsed block is dropped; what counts is whether Read throws and with which message.
    return UtilityTests::ErrorText([&] { Read(text); });
}

TEST(MaterialFileTest, AnEmptyBlockGivesTheDefaultsAndNoPasses)
{
    const Factory::MaterialBlock block = Read("material { }");
    // Expected values come from a default MaterialDesc, not from literals, so this test follows a
    // change of the defaults. The writer test below spells them out and would need editing.
    const Vandrel::MaterialDesc defaults;
    EXPECT_FLOAT_EQ(block.myMaterial.myAmbient.r, defaults.myAmbient.r);
    EXPECT_FLOAT_EQ(block.myMaterial.myDiffuse.g, defaults.myDiffuse.g);
    EXPECT_FALSE(block.myMaterial.mySpecularEnabled);
    EXPECT_TRUE(block.myPasses.empty());
}

TEST(MaterialFileTest, TheExampleFileReadsEveryValue)
{
    const Factory::MaterialBlock block = Read("material\n{\n    diffuse 1 1 1 1\n"
                                              "    pass { texture 0 srcblend srcalpha destblend invsrcalpha nodepthwrite\n"
                                              "           textureanim { style pingpong frequency 8 frames { 0 1 2 } } }\n}\n");
    EXPECT_FLOAT_EQ(block.myMaterial.myDiffuse.a, 1.0f);
    // A fatal check, because the next line indexes the first pass.
    ASSERT_EQ(block.myPasses.size(), 1u);
    const Factory::PassBlock& pass = block.myPasses[0];
    EXPECT_EQ(pass.myTexture, 0u);
    // Blend words are stored as numbers: srcalpha is 4 and invsrcalpha is 5.
    EXPECT_EQ(pass.myPass.mySrcBlend, 4);
    EXPECT_EQ(pass.myPass.myDestBlend, 5);
    // nodepthwrite takes no value; the bare word clears the flag.
    EXPECT_FALSE(pass.myPass.myDepthWrite);
    ASSERT_TRUE(pass.myHasTextureAnim);
    EXPECT_EQ(pass.myTextureAnim.myAnimation.myStyle, Vandrel::ANIMATION_PING_PONG);
    EXPECT_FLOAT_EQ(pass.myTextureAnim.myAnimation.myFrequency, 8.0f);
    // The frame list has no count and ends at its closing brace.
    EXPECT_EQ(pass.myTextureAnim.myFrames, (std::vector<uint32_t> { 0, 1, 2 }));
}

TEST(MaterialFileTest, KeysMatchInAnyCaseAndFramesReadHexadecimal)
{
    const Factory::MaterialBlock block = Read("MATERIAL { Sharpness 4 PASS { CullMode None AlphaTest >= 0.25 "
                                              "\"texturecoordsource\" worldspacenormal "
                                              "textureanim { frames { 0x10 3 } } } }");
    // Nothing in the text turns specular on by name. Giving sharpness is enough to set the flag,
    // which an empty block leaves false.
    EXPECT_TRUE(block.myMaterial.mySpecularEnabled);
    EXPECT_FLOAT_EQ(block.myMaterial.mySharpness, 4.0f);
    const Factory::PassBlock& pass = block.myPasses.at(0);
    EXPECT_EQ(pass.myPass.myCullMode, 0);
    EXPECT_TRUE(pass.myPass.myAlphaTestEnabled);
    // The comparison is written as a symbol: >= is stored as 6, while > in the round-trip test is
    // stored as 4.
    EXPECT_EQ(pass.myPass.myAlphaFunc, 6);
    EXPECT_FLOAT_EQ(pass.myPass.myAlphaRef, 0.25f);
    // This key is accepted in quotes, whereas a quoted cullmode is refused in the error test, so
    // quoting does not work alike for all keys.
    EXPECT_EQ(pass.myPass.myTextureCoordSource, 4);
    // 0x10 gives 16, and the plain digit 3 stays 3.
    EXPECT_EQ(pass.myTextureAnim.myFrames, (std::vector<uint32_t> { 16, 3 }));
}

TEST(MaterialFileTest, TheWriterGivesTheCanonicalForm)
{
    // Sharpness, destblend and one frame are all the input gives; the other written lines come
    // from defaults. srcblend appears although it still has its default, because destblend differs
    // from its own. Fog is written even when off, after the passes.
    Factory::MaterialBlock block = Read("material { sharpness 2 pass { destblend one textureanim { frames { 4 } } } }");
    EXPECT_EQ(Written(block),
        "material\r\n{\r\n"
        "\tambient 0.100 0.100 0.100 0.100\r\n"
        "\tdiffuse 0.200 0.200 0.200 0.200\r\n"
        "\temissive 0.000 0.000 0.000 0.000\r\n"
        "\tspecular 0.500 0.500 0.500 0.500\r\n"
        "\tsharpness 2.000\r\n"
        "\r\n"
        "\tpass\r\n\t{\r\n"
        "\t\ttexture 0\r\n"
        "\t\tsrcblend one\r\n"
        "\t\tdestblend one\r\n"
        "\t\tmagfilter point\r\n\t\tminfilter point\r\n\t\tmipmapfilter point\r\n"
        "\t\ttextureanim\r\n\t\t{\r\n"
        "\t\t\tstyle cyclic\r\n"
        "\t\t\tfrequency 1.000\r\n"
        "\t\t\tframes { 4 } }\r\n"
        "\t}\r\n"
        "\r\n"
        "\tfog false 1.000\r\n"
        "}\r\n");
}

TEST(MaterialFileTest, DefaultBlendFactorsWriteNeitherKey)
{
    // Both factors are given explicitly but equal the defaults. The writer goes by the values, not
    // by whether the keys were present in the text.
    Factory::MaterialBlock block = Read("material { pass { srcblend one destblend zero } }");
    const std::string text = Written(block);
    EXPECT_EQ(text.find("srcblend"), std::string::npos);
    EXPECT_EQ(text.find("destblend"), std::string::npos);
}

TEST(MaterialFileTest, ReadingTheWritersOutputGivesBackEveryValue)
{
    // The numbers here have at most three decimals, the precision the writer keeps. A value such
    // as 0.1234 would be cut, and an exact comparison after the round trip would fail.
    Factory::MaterialBlock first = Read(
        "material { usevertexcolours ambient 0.1 0.2 0.3 0.4 diffuse 1 0.5 0.25 1 emissive 0 0 1 1 "
        "specular 0.9 0.8 0.7 0.6 sharpness 12 depthoffset 0.5 orthographic true 2 1.5 0.5 50 "
        "billboard true true 0 0 1 fog true 0.75 "
        "pass { passtype light texture 2 srcblend srcalpha destblend invsrcalpha colourblend texture "
        "alphatest > 0.5 fillmode wireframe shademode flat cullmode front lightmode none magfilter linear "
        "minfilter anisotropoic mipmapfilter none mipmaplodbias -1 maxmiplevel 3 textureaddressingu clamp "
        "textureaddressingv mirror depthtest always zbias 2 nodepthwrite texturecoordsource cameraspacenormal "
        "textureanim { style onetime frequency 2.5 frames { 1 0 } } } pass { colourblend colour } }");
    const std::string text = Written(first);
    Factory::MaterialBlock second = Read(text);
    // Equal texts show that writing is stable, but a key lost by the writer would be missing from
    // both. The value checks below catch that case.
    EXPECT_EQ(Written(second), text);
    const Vandrel::MaterialDesc& m = second.myMaterial;
    EXPECT_TRUE(m.myUseVertexColours);
    EXPECT_FLOAT_EQ(m.myAmbient.b, 0.3f);
    EXPECT_FLOAT_EQ(m.mySpecular.a, 0.6f);
    EXPECT_FLOAT_EQ(m.myDepthOffset, 0.5f);
    // The far distance is the last of the four numbers after the orthographic flag.
    EXPECT_FLOAT_EQ(m.myOrthographic.myFar, 50.0f);
    // The first billboard flag turns it on, the second locks the axis, and the three numbers are
    // that axis.
    EXPECT_TRUE(m.myBillboard.myAxisLocked);
    EXPECT_FLOAT_EQ(m.myBillboard.myAxis.z, 1.0f);
    EXPECT_EQ(m.myFogEnabled, 1);
    ASSERT_EQ(second.myPasses.size(), 2u);
    const Vandrel::PassDesc& p = second.myPasses[0].myPass;
    EXPECT_EQ(second.myPasses[0].myTexture, 2u);
    EXPECT_EQ(p.myPassType, 2);
    EXPECT_EQ(p.myColourBlend, 1);
    EXPECT_EQ(p.myAlphaFunc, 4);
    EXPECT_EQ(p.myFillMode, 1);
    EXPECT_EQ(p.myShadeMode, 0);
    EXPECT_EQ(p.myLightMode, 0);
    EXPECT_EQ(p.myMinFilter, 3);
    EXPECT_EQ(p.myMaxMipLevel, 3);
    EXPECT_FLOAT_EQ(p.myMipmapLodBias, -1.0f);
    EXPECT_EQ(p.myTextureAddressingU, 2);
    EXPECT_EQ(p.myTextureAddressingV, 1);
    EXPECT_EQ(p.myDepthTest, 7);
    EXPECT_FLOAT_EQ(p.myZBias, 2.0f);
    EXPECT_EQ(p.myTextureCoordSource, 1);
    EXPECT_EQ(second.myPasses[0].myTextureAnim.myFrames, (std::vector<uint32_t> { 1, 0 }));
    // The first pass holds 1 here and the second 0, so values do not leak from one pass into the
    // next.
    EXPECT_EQ(second.myPasses[1].myPass.myColourBlend, 0);
}

TEST(MaterialFileTest, BillboardValuesAreLostWhenItIsOff)
{
    // With the first flag false the writer leaves out the whole key, so the lock and the axis 1 2
    // 3 do not survive a save.
    Factory::MaterialBlock block = Read("material { billboard false true 1 2 3 }");
    EXPECT_EQ(Written(block).find("billboard"), std::string::npos);
}

TEST(MaterialFileTest, EveryErrorNamesItsCause)
{
    // Lines and columns count from zero, and the column is where reading stopped, not where the
    // word began. In the first case "colour" fills columns 11 to 16 and the space after it is 17,
    // so 18 is reported. The quoted "cullmode" ends at column 27 and gives 28, just behind its
    // closing quote.
    const auto at = [](const int line, const int column, const std::string& detail) {
        return "Error parsing 'm' (line: " + std::to_string(line) + " col: " + std::to_string(column) + "): " + detail;
    };
    struct Case {
        const char* myText;
        std::string myError;
    };
    // The %s%s case shows that the token reaches the message as plain text and is not taken as a
    // format. In the frames case the refused token is the 1 standing where a brace is needed.
    const Case cases[] = {
        { "material { colour 1 }", at(0, 18, "Unrecognised token in Material block") },
        { "material { pass { glow } }", at(0, 23, "Unrecognised token 'glow'") },
        { "material { pass { %s%s } }", at(0, 23, "Unrecognised token '%s%s'") },
        { "material { pass { textureanim { speed 1 } } }", at(0, 38, "Unrecognised token") },
        { "material { pass { textureanim { frames 1 } } }", at(0, 41, "Unrecognised token") },
        { "material { pass { \"cullmode\" none } }", at(0, 28, "Unrecognised token 'cullmode'") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadError(c.myText), c.myError) << c.myText;
    // The parser's own errors pass through: a word outside its table, an early end.
    EXPECT_NE(ReadError("material { pass { srcblend half } }"), "");
    EXPECT_NE(ReadError("material { ambient 1 1"), "");
    // A file must start with the word material; another block name is refused even when its braces
    // match.
    EXPECT_NE(ReadError("texture { }"), "");
}

} // namespace
