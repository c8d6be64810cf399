// The audio and video options: the difficulty, the effects and music volumes in tenths and the
// video detail, each a row that takes effect at once; the page's way out saves them.
#pragma once
#include "Code/FrontEnd/OptionRowsFrame.h"

#include <memory>

// Fills the four rows from the game's values and saves the game's settings when "btnExit" is
// activated; leaving by any other way keeps the changes for this run only.
class AVOptionsFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 30;
    static constexpr const char* PREFIX = "pf_ROOT%avoptionsFrame%optionsSelectSettings%";

    explicit AVOptionsFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

    // The values the rows offer: the detail row only "LOW" under the software renderer.
    static std::vector<std::string> Values(int32_t row, bool software);
    // The step a row shows for a volume: the volume times ten, to the nearest whole number.
    static std::string VolumeStep(float volume);

private:
    void FillRows();
};

// The four rows; each change goes into the game at once: the effects volume is heard at its new
// level and the music's is applied.
class AVOptionsSelectFrame : public OptionRowsFrame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 31;
    static constexpr int32_t DIFFICULTY_ROW = 1;
    static constexpr int32_t EFFECTS_ROW = 2;
    static constexpr int32_t MUSIC_ROW = 3;
    static constexpr int32_t DETAIL_ROW = 4;
    static constexpr const char* HEARD_EFFECT = "SFX_HIT_SPRINGBOARD";

    explicit AVOptionsSelectFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;

    // Row 1 to 4's name.
    static std::string RowName(int32_t row);
    // What the row's text means for the game: the difficulty (unchanged for a text that is none
    // of the three), a volume of the step's tenths, the detail.
    static void Apply(int32_t row, const std::string& text);
};
