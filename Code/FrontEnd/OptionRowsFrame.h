// The common part of the option-row frames: each row of a page is one such frame, cycling its
// text through the values its owning screen gave it.
#pragma once
#include "Common/UI/PC/Frame.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace Ui {
class Static;
}

// A row class serves a fixed table of row names, one per row of its pages; an instance uses the
// values of the row its own name is. The owning screen gives every row the path to the frame
// that holds the rows, ending in "%".
class OptionRowsFrame : public Ui::Frame {
public:
    // A row's name and the name of its text widget inside it.
    struct Row {
        const char* myName;
        const char* myTextName;
    };
    static constexpr int32_t MAX_ROWS = 7;
    static constexpr const char* LEFT_ARROW = "btnLeft";

    OptionRowsFrame(Ui::Manager* manager, std::span<const Row> rows);

    // Each appends a copy of text at the end of that row's values; nothing for a row the class
    // does not have.
    virtual void AppendRowOption1(const std::string& text);
    virtual void AppendRowOption2(const std::string& text);
    virtual void AppendRowOption3(const std::string& text);
    virtual void AppendRowOption4(const std::string& text);
    virtual void AppendRowOption5(const std::string& text);
    virtual void AppendRowOption6(const std::string& text);
    virtual void AppendRowOption7(const std::string& text);
    virtual void SetPathPrefix(const std::string& prefix);

    // The entry after the row's text in options (before it when left), wrapping at the ends,
    // becomes the row's text and is returned. A text not among options stays; no options empty
    // the row.
    static std::string CycleOption(Ui::Static& row, const std::vector<std::string>& options, bool left);

    // 1 to the number of rows for one of the class's row names; 0 for any other name.
    int32_t RowNumber(const std::string& name) const;
    int32_t GetRowCount() const { return static_cast<int32_t>(myRows.size()); }
    const std::vector<std::string>& GetOptions(int32_t row) const;
    const std::string& GetPathPrefix() const { return myPathPrefix; }
    // The path of row's text widget under the prefix.
    std::string TextPath(int32_t row) const;
    // Row's text widget; null when it is not on the page.
    Ui::Static* FindRowText(int32_t row) const;
    // Cycles row's text widget through its values; false when the widget is not on the page.
    bool CycleRow(int32_t row, bool left, std::string& out);
    // The screen side of filling: the row at prefix + its name is given the prefix and, for the
    // class's row number row, each value in order. Nothing when no such row is on the page.
    static void FillRow(Ui::Manager& manager, const std::string& prefix, const std::string& rowName, int32_t row,
        std::span<const std::string> values);

protected:
    // Up on the class's top row while the left arrow has the focus: the game's leave-rows flag,
    // which the owning screen answers by focusing its way out.
    void NoteLeavingUp(Ui::Widget* origin, int32_t type) const;

private:
    void Append(int32_t row, const std::string& text);

    std::span<const Row> myRows;
    std::array<std::vector<std::string>, MAX_ROWS> myOptions;
    std::string myPathPrefix;
};
