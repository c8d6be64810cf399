// A style: the named, shared description of how a kind of widget looks and sounds, read from a
// style block and kept by the manager.
#pragma once
#include "Technology/Code/Base/Os/Parser.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Utility {
class Factory;
}

namespace Ui {

class Anim;

class Manager;

// Kinds a style answers; the .ui files ask for a style by name and kind.
constexpr int32_t STYLE_PLAIN = 0;
constexpr int32_t STYLE_STATIC = 1;
constexpr int32_t STYLE_FRAME = 2;
constexpr int32_t STYLE_BAR = 3;

// Every file name of the block is joined to the folder of the file it was read from. Owned by
// the manager; widgets count themselves as users.
class Style : public Os::Parser::IBlock {
public:
    // Whether keyword (a word, any letter case) begins a style block.
    static bool BeginsStyle(const Os::Parser::Token& keyword);
    // The style of the block keyword begins, or null when keyword begins no style block.
    static std::unique_ptr<Style> MakeForKeyword(const Os::Parser::Token& keyword, Manager* manager,
        Utility::Factory* factory, const std::string& name, const std::string& directory);

    // Hands every style block of parser's file to keep with its name, in file order; any other
    // token is the parser's error "Unrecognised token '<token>'.".
    static void ReadFile(Os::Parser& parser, Manager* manager, Utility::Factory* factory, const std::string& directory,
        const std::function<void(const std::string&, std::unique_ptr<Style>)>& keep);

    Style(Manager* manager, Utility::Factory* factory, const std::string& name, const std::string& directory);
    virtual ~Style();

    // Material, Textures, Sounds and Model; anything else is the parser's error.
    bool ParseItem(Os::Parser& parser, const Os::Parser::Token& token) override;
    // The block, then: textures without a material are the parser's error.
    void Parse(Os::Parser& parser) override;
    void Write(Os::Parser& parser) override;
    // True, after dropping what was built, when nobody uses the style.
    virtual bool Refresh();
    // The material animation of the material and the textures, made on first request; null
    // without a material.
    virtual Anim* GetAnim();
    virtual int32_t GetKind() const { return STYLE_PLAIN; }
    virtual const std::string& GetMaterial() const { return myMaterial; }
    virtual const std::string& GetModel() const { return myModel; }
    virtual int32_t GetTextureCount() const { return int32_t(myTextures.size()); }
    virtual const std::string& GetTexture(int32_t index) const { return myTextures.at(size_t(index)); }
    virtual int32_t GetSoundCount() const { return int32_t(mySounds.size()); }
    virtual const std::string& GetSound(int32_t index) const { return mySounds.at(size_t(index)); }
    virtual void AddRef() { ++myUseCount; }
    // The style stays at 0: the manager owns it. Answers the new count.
    virtual int32_t Release() { return --myUseCount; }

    const std::string& GetDirectory() const { return myDirectory; }
    Manager* GetManager() const { return myManager; }
    Utility::Factory* GetFactory() const { return myFactory; }
    int32_t GetUseCount() const { return myUseCount; }

protected:
    // name joined to the style's folder.
    std::string Join(const std::string& name) const;

private:
    // Every string token that follows, joined, into list; the first other token is put back.
    void ReadStrings(Os::Parser& parser, std::vector<std::string>& list) const;

    std::string myDirectory;
    Manager* myManager;
    Utility::Factory* myFactory;
    int32_t myUseCount = 0;
    std::string myMaterial;
    std::unique_ptr<Anim> myAnim;
    std::vector<std::string> myTextures;
    std::string myModel;
    std::vector<std::string> mySounds;
};

} // namespace Ui
