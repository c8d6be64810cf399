// The high-score pages: the six tables, flipped through with left and right, and the entry of a
// new score's name on a grid of keys.
#pragma once
#include "Common/UI/PC/Frame.h"

#include <memory>

// Opens on the table that last received a score (the first when none did).
class HighScoreFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 35;
    static constexpr const char* OPTIONS = "pf_ROOT%highscoreFrame%highscoreOptions%";

    explicit HighScoreFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

    // "Hall of Fame - Story Easy" to "Hall of Fame - Adventure Hard" by table index (0 to 5).
    static std::string Title(int32_t table);

private:
    void ShowTable();
};

// Nine characters at most, typed with the letter, digit and space keys or chosen on the grid
// with the arrows and Return. Return on the grid's end key belongs to the game's key handler,
// which enters the name.
class HighScoreNameFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 36;
    static constexpr const char* OPTIONS = "pf_ROOT%highscorenameFrame%highscorenameOptions%";
    static constexpr int32_t KEYS = 42;
    static constexpr int32_t DELETE_KEY = 40;
    static constexpr int32_t END_KEY = 41;
    static constexpr int32_t MAX_LENGTH = 9;

    explicit HighScoreNameFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

    // The key at the previous cursor plain, the one at the cursor marked; then the previous
    // cursor is the cursor.
    void UpdateKeyHighlight();
    void TypeCursorKey();
    void TypeKey(const std::string& keyName);
    void DeleteLast();
    void ShowName();

    // The grid position of a key name; -1 for none.
    static int32_t KeyPosition(const std::string& keyName);
    static std::string KeyName(int32_t position);
    // Where up and down move the cursor from position on the grid of seven keys a line.
    static int32_t Up(int32_t position);
    static int32_t Down(int32_t position);
    // The key name a key-down code types; empty for a code that types none.
    static std::string KeyOfCode(int32_t code);
    // "MEDIUM - 12500 - PLAYER 2": the difficulty, the score and, but in head-to-head, the player.
    static std::string Heading(int32_t difficulty, int32_t score, bool headToHead, int32_t player);

    int32_t GetLength() const { return myLength; }

private:
    void OnKey(int32_t code);
    void MoveCursor(int32_t position);
    void ShowTitles();

    int32_t myLength = 0;
};
