// A power-up item the fairy carries in and drops, with the icon that floats over its holder,
// and the seven kinds' files.
#pragma once
#include "Code/World/RegionKey.h"
#include "Code/World/Thing.h"

#include <cstdint>
#include <memory>

namespace PowerUpKind {
constexpr int16_t NONE = -1;
constexpr int16_t SPEED_UP = 0;
constexpr int16_t STUN = 1;
constexpr int16_t MAGNETIC = 2;
constexpr int16_t STRONG = 3;
constexpr int16_t MULTIPLIER = 4;
constexpr int16_t THIEF = 5;
constexpr int16_t POWER = 6;
constexpr int16_t COUNT = 7;

constexpr const char* FOLDER = "assets/items/powerups/";
// The file names under FOLDER, by kind; kind must be 0 to COUNT - 1.
const char* ModelFile(int16_t kind);
const char* IconFile(int16_t kind);
} // namespace PowerUpKind

class PowerUp : public Thing {
public:
    static constexpr float START_SPIN = -1.5707964f;

    // kind is 0 to PowerUpKind::COUNT - 1; the icon is loaded at once and hidden.
    explicit PowerUp(int16_t kind);
    ~PowerUp() override;

    void Load() override;
    void AddDirtyRects();
    // Software rendering: the icon's area while it is shown.
    void AddIconDirtyRect();
    static constexpr float ICON_RECT_RADIUS = 2.9f;

    Thing& GetIcon() { return *myIcon; }

    float mySpin = START_SPIN;
    const int16_t myKind;
    // The spin's time base; the fairy sets it when it drops the item.
    double myDropTime = 0.0;
    // The surface under the dropped item; (255, 255) while it is not lying anywhere.
    RegionKey myRegion;

private:
    std::unique_ptr<Thing> myIcon;
};
