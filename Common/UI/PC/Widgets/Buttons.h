// The clickable Statics: push buttons, buttons that cycle through texts, radio buttons and check
// boxes, each showing the style's rest, pressed and checked frames and playing its sounds.
#pragma once
#include "Common/UI/PC/Widgets/Static.h"

#include <vector>

namespace Ui {

// What the three kinds read and how they start: every button is selectable and swallows every
// message while disabled.
class Button : public Static {
public:
    using Static::Static;

    // Style, name, then a size or a text.
    void ReadFromFile(UiFile& file) override;
    // The Static's with AllowSelect.
    virtual void Init(const std::string& name, StaticStyle* style, float w, float h, float d, const std::string& text);
    using Static::Init;
};

class PushButton : public Button {
public:
    static const RtType& TheType();

    explicit PushButton(Manager* manager);

    const RtType& GetType() const override;
    // A press starts it, a release or the pointer leaving ends it; only a started press passes on.
    bool OnMsg(Widget* origin, const MsgRef& msg) override;

    bool IsPressed() const { return myPressed; }

private:
    bool myPressed = false;
};

// Each release shows the next text, back to the first after the last.
class MultiButton : public PushButton {
public:
    static const RtType& TheType();

    explicit MultiButton(Manager* manager);

    const RtType& GetType() const override;
    // The push button's header, then any further quoted texts.
    void ReadFromFile(UiFile& file) override;
    bool OnMsg(Widget* origin, const MsgRef& msg) override;

    virtual uint32_t GetIndex() const { return myCurrent; }
    // Index modulo the texts, silently; nothing without texts.
    virtual void SetIndex(uint32_t index);

    void SetTexts(const std::vector<std::string>& texts) { myTexts = texts; }
    const std::vector<std::string>& GetTexts() const { return myTexts; }

private:
    void ShowCurrent();

    std::vector<std::string> myTexts;
    uint32_t myCurrent = 0;
};

// Checked by its own release; unchecked when a radio button next to it in the parent's depth
// list is checked.
class RadioButton : public Button {
public:
    static const RtType& TheType();

    explicit RadioButton(Manager* manager);

    const RtType& GetType() const override;
    bool OnMsg(Widget* origin, const MsgRef& msg) override;

    bool IsChecked() const { return myChecked; }

private:
    // Unchecks the run of radio buttons on either side of this one.
    void UncheckGroup();

    bool myChecked = false;
};

// Toggles on each release; its press and release reach nobody else.
class CheckBox : public Button {
public:
    static const RtType& TheType();

    explicit CheckBox(Manager* manager);

    const RtType& GetType() const override;
    bool OnMsg(Widget* origin, const MsgRef& msg) override;

    bool IsChecked() const { return myChecked; }

private:
    bool myChecked = false;
};

} // namespace Ui
