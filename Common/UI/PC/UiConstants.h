// The constants the whole UI library shares: its screen space and the UI folder's alias.
#pragma once
#include <cstdint>

namespace Ui {

// A virtual 640 x 480 screen, origin at the centre, x to the right, y upward, one unit a pixel.
constexpr float SCREEN_LEFT = -320.0f;
constexpr float SCREEN_RIGHT = 320.0f;
constexpr float SCREEN_BOTTOM = -240.0f;
constexpr float SCREEN_TOP = 240.0f;

// A model's scale per UI unit: 0.1 over the virtual screen's height.
constexpr float MODEL_SCALE = 0.1f / 480.0f;

// The screen corner of the display's statistics texts, repaired after every update in capture
// mode: pixels (0, 0) to (200, 50).
constexpr int32_t STATISTICS_RIGHT = 200;
constexpr int32_t STATISTICS_BOTTOM = 50;

// The search-path alias under which .ui files are opened.
constexpr const char* UI_PATH_PREFIX = "$UI\\";

} // namespace Ui
