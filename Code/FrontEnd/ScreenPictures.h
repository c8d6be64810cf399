// The pictures screens make at run time beside their rows: one of a set shows in front of the
// others at the same place.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"

#include <span>
#include <string>

namespace Ui {
class Manager;
}

namespace Screens {

// The depths that put a picture of a set in front of the others or behind them.
constexpr float FRONT_DEPTH = 90.0f;
constexpr float BEHIND_DEPTH = 100.0f;

// A side x side picture named name with the static style of styleName (none when there is no
// such style) and no text, at at, drawn every frame, made a child of the top frame. Nothing
// without a top frame.
void AddPicture(Ui::Manager& manager, const std::string& name, const std::string& styleName, float side,
    const Vector& at);
// The picture named prefix + names[chosen] to the front, every other of prefix + names behind,
// each keeping its x and y; pictures not on the page are skipped.
void ShowPicture(Ui::Manager& manager, const std::string& prefix, std::span<const char* const> names, size_t chosen);

} // namespace Screens
