// The server list page: the servers the search found, the free places of each, searching again
// and the way back.
#pragma once
#include "Common/UI/PC/Frame.h"

#include <memory>
#include <string>

// Keeps the menu cursor (0 to 4 the servers shown, 5 "refreshButton", 6 "exitButton") in step
// with the keys and shows it in red; the game's Enter acts on the cursor.
class ClientShowServersFrame : public Ui::Frame {
public:
    class Type : public Ui::RtType {
    public:
        Type();
        std::unique_ptr<Ui::Widget> Create(Ui::Manager* manager) const override;
    };

    static constexpr int32_t TYPE_ID = 29;
    static constexpr int32_t MENU_CONTEXT = 6;
    static constexpr int32_t ROWS = 5;
    static constexpr int32_t REFRESH_ROW = 5;
    static constexpr int32_t EXIT_ROW = 6;
    static constexpr int32_t PLACES = 4;
    static constexpr const char* PREFIX = "pf_ROOT%showserversFrame%showserversInfo%";
    static constexpr const char* NO_HOSTS = "No Hosts Found";

    explicit ClientShowServersFrame(Ui::Manager* manager);

    const Ui::RtType& GetType() const override;
    void Init(const std::string& name, Ui::FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d) override;
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override;
    // The widgets at the previous cursor in the normal colour, those at the cursor in red.
    void UpdateRowHighlight();
    int32_t GetShownCount() const { return myShownCount; }

    // The cursor after a key: up from "refreshButton" to the last server shown, down past it to
    // "refreshButton", round from one end to the other.
    static int32_t CursorAfterUp(int32_t cursor, int32_t shown);
    static int32_t CursorAfterDown(int32_t cursor, int32_t shown);
    // The server-name and free-places widgets of a cursor position (0 to 6).
    static std::string NameWidget(int32_t cursor);
    static std::string PlacesWidget(int32_t cursor);

private:
    void FillRows();

    int32_t myShownCount = 0;
};
