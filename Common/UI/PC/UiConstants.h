// The constants the whole UI library shares: its screen space and the UI folder's alias.
#pragma once

namespace Ui {

// A virtual 640 x 480 screen, origin at the centre, x to the right, y upward, one unit a pixel.
constexpr float SCREEN_LEFT = -320.0f;
constexpr float SCREEN_RIGHT = 320.0f;
constexpr float SCREEN_BOTTOM = -240.0f;
constexpr float SCREEN_TOP = 240.0f;

// The search-path alias under which .ui files are opened.
constexpr const char* UI_PATH_PREFIX = "$UI\\";

} // namespace Ui
