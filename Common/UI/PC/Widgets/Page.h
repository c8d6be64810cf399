// The editable text page: a Static with a text cursor, typed characters and editing keys, the
// cursor line kept in view, and an attached slider kept in step with the scroll.
#pragma once
#include "Common/UI/PC/ObjHandle.h"
#include "Common/UI/PC/Widgets/Static.h"

namespace Ui {

class SliderBar;

// Editing needs EnableEdit; before Init no paragraph holds the cursor and editing does nothing.
class Page : public Static {
public:
    static const RtType& TheType();

    // The keyboard codes of the keys a page answers.
    static constexpr int32_t KEY_HOME = 199;
    static constexpr int32_t KEY_UP = 200;
    static constexpr int32_t KEY_PAGE_UP = 201;
    static constexpr int32_t KEY_LEFT = 203;
    static constexpr int32_t KEY_RIGHT = 205;
    static constexpr int32_t KEY_END = 207;
    static constexpr int32_t KEY_DOWN = 208;
    static constexpr int32_t KEY_PAGE_DOWN = 209;
    static constexpr int32_t KEY_INSERT = 210;
    static constexpr int32_t KEY_DELETE = 211;
    // The cursor's characters, inserting and overwriting.
    static constexpr int32_t CURSOR_INSERT = 124;
    static constexpr int32_t CURSOR_OVERWRITE = 95;

    explicit Page(Manager* manager);

    const RtType& GetType() const override;
    // Style, name, flags, a size, an optional text and an optional slider of the same block.
    void ReadFromFile(UiFile& file) override;
    bool OnMsg(Widget* origin, const MsgRef& msg) override;
    // The cursor ends on the last paragraph's last character.
    void AppendText(const std::string& text, int32_t attribute) override;
    void ClearText() override;
    void SetScrollFraction(float fraction) override;
    // No cut to the text's height.
    void SetTextArea(float width, float height) override;

    using Static::Init;
    virtual void Init(const std::string& name, StaticStyle* style, uint32_t flags, float w, float h, float d,
        const std::string& text, SliderBar* scrollBar);
    virtual void ShowTextCursor();
    virtual void HideTextCursor();
    // With scroll, scrolls until the cursor line is shown.
    virtual void PlaceCursor(bool scroll);
    virtual void UpdateScrollBar();
    // Return with modifier splits the paragraph; plain Return hands the focus on; Backspace
    // joins at a paragraph's start.
    virtual void InsertChar(uint8_t character, bool modifier);
    virtual void CursorLeft();
    virtual void CursorRight();
    virtual void DeleteForward();
    virtual void PreviousParagraph();
    virtual void NextParagraph();

    size_t GetCursorParagraph() const { return myCursorParagraph; }
    uint32_t GetCursorIndex() const { return myCursorIndex; }
    bool IsOverwrite() const { return myOverwrite; }
    // Null without one, or once it has been destroyed.
    SliderBar* GetScrollBar() const;

private:
    bool HasCursor() const { return myCursorParagraph < GetParagraphs().size(); }
    Pg& CursorPg() { return *Paragraphs()[myCursorParagraph]; }
    uint32_t LengthOf(size_t paragraph) const { return uint32_t(GetParagraphs()[paragraph]->myPairs.size()); }
    void CursorToEnd();
    // Joins the paragraph after first onto it.
    void JoinNext(size_t first);
    void Type(uint8_t character);
    bool HandleKey(int32_t key);

    size_t myCursorParagraph = 0;
    uint32_t myCursorIndex = 0;
    bool myOverwrite = false;
    // Held by liveness handle: the slider is a sibling that may go first.
    ObjHandleRef myScrollBar;
    bool myInitialised = false;
};

} // namespace Ui
