// The head-to-head match's set-up: the game type, the number of games and the five maps, with
// a picture of the world of the map in hand.
#pragma once
#include "Code/FrontEnd/OptionRowsFrame.h"

#include <memory>

// Fills the rows from what the player has unlocked and reached, gives every map a random level
// at once, and starts the match on "btnStartGame".
class GameSetupFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 23;
    static constexpr const char* PREFIX = "pf_ROOT%gameSetupFrame%gamesetupSelectSettings%";

    explicit GameSetupFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

    // What a map row offers: "RANDOM", every level up to one past the furthest reached at any
    // difficulty, and the first level of each later world.
    static std::vector<std::string> MapsOffered(const int32_t (&progress)[3]);

private:
    void FillRows();
};

// The seven rows; every change goes into the game (and the level type) at once.
class GameSetupTypeFrame : public OptionRowsFrame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 24;
    static constexpr int32_t GAME_TYPE_ROW = 1;
    static constexpr int32_t GAMES_ROW = 2;
    static constexpr int32_t FIRST_MAP_ROW = 3;
    static constexpr int32_t MAPS = 5;
    static constexpr float PICTURE_SIDE = 128.0f;
    static constexpr float PICTURE_X = 230.0f;
    static constexpr float PICTURE_Y = -51.0f;

    explicit GameSetupTypeFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

    // The world picture of a map's display name (the random one for "RANDOM") in front.
    void ShowWorldIcon(const std::string& text);
    // Row k's name (1 to 7).
    static std::string RowName(int32_t row);
    // The picture number of a map's display name: its world, 6 for "RANDOM", -1 for no level.
    static int32_t PictureOf(const std::string& text);
    // Map (1 to 5) is to be played on the level named text (or a random other entry of options
    // for "RANDOM"); the first map is also the start.
    static void SetMap(int32_t map, const std::string& text, const std::vector<std::string>& options);

private:
    void Cycle(int32_t row, bool left);
    // The text of a map row's text widget, looked up afresh; empty when it is not there.
    std::string MapText(int32_t row) const;
};
