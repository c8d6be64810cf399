// The key page's items, bindings and the capture of a key.
#include "Code/FrontEnd/ConfigureKeysFrame.h"

#include "Code/FrontEnd/KeyNames.h"
#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Code/Shell/Simulation.h"
#include "Code/Sound/SoundManager.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/TextStyle.h"
#include "Common/UI/PC/Widgets/Static.h"

#include <array>

namespace {

// Lets one player's four direction keys be rebound, with the page's state held in theGame: the
// player in mySelectedRow, the item in myCursor and the mode in myMenuContext. OnKey either moves
// among the items or, while waiting, hands the next key code to ScanCodeToVirtualKey, which writes
// straight into the player's control record. The texts are not changed there; a FillRows message
// is posted afterwards, and ShowBindings reads the record again and redraws.
const ConfigureKeysFrame::Type theConfigureKeysType;

// The order must match the bindings array in Binding and the items' order on the page, since the
// same index 0 to 3 picks the text, the binding and the cursor's item.
constexpr std::array<const char*, 4> KEY_TEXTS = { "keyUp", "keyDown", "keyLeft", "keyRight" };
constexpr const char* ITEM = "boxMsg";
constexpr const char* TITLE = "titleMsg2";
constexpr Vandrel::Colour PLAIN { 1.0f, 0.945f, 0.8125f, 1.0f };
constexpr Vandrel::Colour SELECTED { 1.0f, 0.0f, 0.0f, 1.0f };
constexpr int SOUND_KIND = 0;
constexpr float SOUND_PRIORITY = 0.5f;
// The key codes a keyboard device has; any other code is no key.
constexpr int32_t LAST_CODE = 255;

bool IsPlayer(const int32_t player) { return player >= 0 && player < SavedGame::PLAYERS; }

// The selected player's binding of a direction (0 to 3); null without one.
int32_t* Binding(Game& game, const int32_t direction)
{
    if (!IsPlayer(game.mySelectedRow))
        return nullptr;
    ControlRecord& keys = game.myControls[game.mySelectedRow];
    // The pointers lead into the game's own record, so writing through one changes the binding at
    // once. The fifth item, cursor 4, has no entry and gives null, which callers must test for.
    const std::array<int32_t*, 4> bindings = { &keys.myUp, &keys.myDown, &keys.myLeft, &keys.myRight };
    return direction >= 0 && direction < static_cast<int32_t>(bindings.size())
        ? bindings[static_cast<size_t>(direction)]
        : nullptr;
}

} // namespace

ConfigureKeysFrame::Type::Type() : RtType("ConfigureKeysFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> ConfigureKeysFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<ConfigureKeysFrame>(manager);
}

ConfigureKeysFrame::ConfigureKeysFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& ConfigureKeysFrame::GetType() const { return theConfigureKeysType; }

void ConfigureKeysFrame::KeyName(const int32_t virtualKey, std::string& text)
{
    const std::string name = KeyNames::NameOf(virtualKey);
    if (!name.empty())
        text = name;
}

std::string ConfigureKeysFrame::BindingText(const int32_t virtualKey)
{
    // The fallback character goes in first and KeyName replaces it only when the key has a name.
    // Without a name, 65 shows as "A", and so does 0x141, as just the low byte 0x41 counts.
    std::string text(1, static_cast<char>(virtualKey & 0xFF));
    KeyName(virtualKey, text);
    return text;
}

void ConfigureKeysFrame::ScanCodeToVirtualKey(const int32_t code)
{
    if (theGame == nullptr)
        return;
    Game& game = *theGame;
    // A code past the keyboard's is bound as no key rather than kept as a number the key table
    // and the save file have no place for.
    const int32_t virtualKey = code > LAST_CODE || code < KeyNames::UNBOUND ? KeyNames::UNBOUND
                                                                            : KeyNames::VirtualKeyOf(code);
    if (int32_t* const binding = Binding(game, game.myCursor))
        *binding = virtualKey;
    // A refused key has already replaced the binding with UNBOUND above. OnKey sets the choosing
    // context before it calls here, so the waiting context set in this branch lasts and the next
    // key is captured again. A code that is itself UNBOUND means a deliberate clearing and is not
    // refused.
    if (virtualKey == KeyNames::UNBOUND && code != KeyNames::UNBOUND) {
        if (theSoundManager != nullptr)
            theSoundManager->PlaySfx(SOUND_KIND, REFUSED, 1.0f, false, 1, 0.0f, SOUND_PRIORITY);
        game.myMenuContext = CONTEXT_WAITING;
    }
}

void ConfigureKeysFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    // InitialFocus is listed first so that the cursor is back at 0 before FillRows draws the
    // highlight from it.
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus }, { Ui::MsgType::FillRows } });
}

bool ConfigureKeysFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    if (theGame != nullptr) {
        Game& game = *theGame;
        Ui::Manager& manager = *GetManager();
        switch (msg->GetType()) {
        case Ui::MsgType::InitialFocus: {
            game.myMenuContext = CONTEXT_CHOOSING;
            game.myCursor = 0;
            Screens::Focus(manager, std::string(ITEMS) + ITEM + "1");
            if (auto* const title = dynamic_cast<Ui::Static*>(manager.FindWidget(std::string(ITEMS) + TITLE)))
                title->AppendText(std::to_string(game.mySelectedRow + 1), 0);
            break;
        }
        case Ui::MsgType::FillRows: ShowBindings(); break;
        case Ui::MsgType::KeyDown: OnKey(msg->GetArg1().myInt); break;
        default: break;
        }
    }
    return Frame::OnMsg(origin, msg);
}

// Needs a game: theGame is used without a test here and in OnKey, and OnMsg calls both only after
// checking it.
void ConfigureKeysFrame::ShowBindings()
{
    Game& game = *theGame;
    for (int32_t direction = 0; direction < static_cast<int32_t>(KEY_TEXTS.size()); ++direction) {
        const int32_t* const binding = Binding(game, direction);
        Screens::SetText(*GetManager(), std::string(ITEMS) + KEY_TEXTS[static_cast<size_t>(direction)],
            binding != nullptr ? BindingText(*binding) : std::string());
    }
    UpdateHighlight();
}

void ConfigureKeysFrame::OnKey(const int32_t code)
{
    Game& game = *theGame;
    // While waiting, whatever key comes is taken as the new binding, Return and the arrows
    // included, because this branch returns before their tests.
    if (game.myMenuContext == CONTEXT_WAITING) {
        game.myMenuContext = CONTEXT_CHOOSING;
        ScanCodeToVirtualKey(code);
        Screens::PostSetUp(*this, { { Ui::MsgType::FillRows } });
        return;
    }
    if (code == CODE_RETURN) {
        if (game.myCursor == LEAVE_ITEM)
            return;
        // Return clears the old binding before a new key is pressed. Passing UNBOUND cannot sound
        // refused, as that needs some other code.
        game.myMenuContext = CONTEXT_WAITING;
        ScanCodeToVirtualKey(KeyNames::UNBOUND);
        Screens::PostSetUp(*this, { { Ui::MsgType::FillRows } });
    } else if (code == CODE_UP || code == CODE_DOWN) {
        // Up is a step of 4 forward in a ring of five: from 0 to 4, and from 3 to 7 % 5 = 2. The
        // inner remainders bring a cursor from outside the ring into it first, so -1 counts as 4.
        const int32_t step = code == CODE_UP ? ITEM_COUNT - 1 : 1;
        game.myCursor = ((game.myCursor % ITEM_COUNT + ITEM_COUNT) % ITEM_COUNT + step) % ITEM_COUNT;
        UpdateHighlight();
    }
}

void ConfigureKeysFrame::UpdateHighlight()
{
    if (theGame == nullptr)
        return;
    Ui::Manager& manager = *GetManager();
    const Ui::TextStyle plain(PLAIN, PLAIN, 0);
    const Ui::TextStyle selected(SELECTED, SELECTED, 0);
    // Repaints all five items, so no previous cursor has to be remembered. Widget names count from
    // 1: cursor 0 is "boxMsg1".
    for (int32_t item = 0; item < ITEM_COUNT; ++item) {
        const std::string path = std::string(ITEMS) + ITEM + std::to_string(item + 1);
        if (auto* const widget = dynamic_cast<Ui::Static*>(manager.FindWidget(path)))
            widget->SetTextAttribute(item == theGame->myCursor ? selected : plain, 0);
    }
    // The focus's outline goes with the item in hand.
    Screens::Focus(manager, std::string(ITEMS) + ITEM + std::to_string(theGame->myCursor + 1));
}
