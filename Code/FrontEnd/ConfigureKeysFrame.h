// The key page: a keyboard player's four direction keys, each chosen with up, down and Return
// and bound by the next key pressed; the fifth item leaves through the game's key handler.
#pragma once
#include "Common/UI/PC/Frame.h"

#include <memory>

// Waits for a key (menu context 3) from Return on a direction until a key the player may bind
// is pressed; chooses among the five items otherwise (menu context 2, the item in the cursor).
class ConfigureKeysFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 34;
    static constexpr const char* ITEMS = "pf_ROOT%configurekeysFrame%configurekeysOptions%";
    static constexpr int32_t CONTEXT_CHOOSING = 2;
    static constexpr int32_t CONTEXT_WAITING = 3;
    // Up, down, left, right, then the way out.
    static constexpr int32_t ITEM_COUNT = 5;
    static constexpr int32_t LEAVE_ITEM = 4;
    // The keyboard device's codes of the keys that work the page.
    static constexpr int32_t CODE_RETURN = 28;
    static constexpr int32_t CODE_UP = 200;
    static constexpr int32_t CODE_DOWN = 208;
    static constexpr const char* REFUSED = "SFX_FE_WRONG";

    explicit ConfigureKeysFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

    // Overwrites text with the key's name when the key has one.
    static void KeyName(int32_t virtualKey, std::string& text);
    // The text a binding shows: its name, else the character of its low byte.
    static std::string BindingText(int32_t virtualKey);
    // The key code's virtual key becomes the selected player's binding of the direction in the
    // cursor; a key that may not be bound sounds refused and the page waits on for another.
    static void ScanCodeToVirtualKey(int32_t code);
    // The item in the cursor in the selected colour, the others in the plain one.
    void UpdateHighlight();

private:
    void ShowBindings();
    void OnKey(int32_t code);
};
