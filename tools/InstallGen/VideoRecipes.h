// What the installation's intro videos show, frame by frame: the generator draws it and the
// video tests look for it.
#pragma once
#include <cstdint>

namespace InstallGen::VideoRecipes {

constexpr int32_t VIDEO_WIDTH = 640;
constexpr int32_t VIDEO_HEIGHT = 480;
constexpr int32_t FRAMES_PER_SECOND = 25;
constexpr int32_t INTRO_FRAMES = 3 * FRAMES_PER_SECOND;
constexpr int32_t LOGO_FRAMES = 2 * FRAMES_PER_SECOND;

// The intro: a night-blue field, the title in gold across the upper third, and a round yellow
// hero rolling from left to right along the lower third.
constexpr uint32_t INTRO_BACKGROUND = 0xFF182050;
constexpr uint32_t INTRO_HERO = 0xFFFFDC00;
constexpr uint32_t INTRO_TITLE = 0xFFF0C828;
constexpr int32_t HERO_RADIUS = 40;
constexpr int32_t HERO_Y = 340;
constexpr int32_t TITLE_TOP = 90;
constexpr int32_t HeroX(const int32_t frame) { return 60 + frame * 7; }

// The logo: a green field with a white square in the middle that grows frame by frame, the
// title below it in white.
constexpr uint32_t LOGO_BACKGROUND = 0xFF206030;
constexpr uint32_t LOGO_SQUARE = 0xFFF8F8F8;
constexpr int32_t LogoHalfSide(const int32_t frame) { return 20 + frame * 2; }

} // namespace InstallGen::VideoRecipes
