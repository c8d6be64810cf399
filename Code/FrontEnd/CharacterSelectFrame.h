// The character rows of the join pages: each row is a place in the game, its text and small
// picture the character chosen for it, with one large picture of the row in hand.
#pragma once
#include "Code/FrontEnd/OptionRowsFrame.h"

#include <memory>

// The path prefix comes from the game's play mode and host flag: the rows know on which of the
// four join pages they stand. Cycling a row writes its place's character and counts the human
// players again.
class CharacterSelectFrame : public OptionRowsFrame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 22;
    static constexpr int32_t ROWS = 4;
    static constexpr const char* STORY_PREFIX = "pf_ROOT%storyJoinFrame%characterSelectSettings%";
    static constexpr const char* LOCAL_PREFIX = "pf_ROOT%multiplayerJoinFrame%characterSelectSettings%";
    static constexpr const char* HOST_PREFIX = "pf_ROOT%serverJoinFrame%characterSelectSettings%";
    static constexpr const char* CLIENT_PREFIX = "pf_ROOT%clientJoinFrame%characterSelectSettings%";
    // Where the large pictures stand, and the small ones beside their rows.
    static constexpr float SMALL_SIDE = 32.0f;
    static constexpr float LARGE_SIDE = 128.0f;
    static constexpr float SMALL_OFFSET_X = -140.0f;
    static constexpr float LARGE_X = 230.0f;
    static constexpr float LARGE_Y = 1.0f;

    explicit CharacterSelectFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    // Chooses the prefix, then posts the first focus and the filling.
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

    // The row's small picture of text in front of its others, and the large picture of text.
    void ShowRowIcon(const std::string& text, const std::string& rowName);
    void ShowBigIcon(const std::string& text);
    // The rows whose text is not the play mode's computer marker; none outside games on this
    // machine and network games.
    int32_t CountHumans() const;

    // Row k's name (1 to 4).
    static std::string RowName(int32_t row);
    // The picture number of a row text: 0 (the first character) for a text of no picture.
    static size_t PictureOf(const std::string& text);
    // The values a row cycles through on the story page or on this machine's: the marker first,
    // then the characters, the last only once it is unlocked.
    static std::vector<std::string> RowValues(bool story);

private:
    void FillOwnRow();
    void DetachRowsTaken();
    void Cycle(int32_t row, bool left);
    // The text of the row's text widget; empty when it is not on the page.
    std::string RowText(int32_t row) const;
};
