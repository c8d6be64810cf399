// The installation's files the score panels, in-game texts and spell signs build from, copied
// into a test's folder.
#pragma once
#include "tests/Support/TestSupport.h"

#include <filesystem>

// Each file keeps its relative path under the test's folder, so code that opens "assets/..." finds
// it once that folder is the current one. The function is inline because several tests may include
// this header.
inline void CopyScoreAssets(const Support::TempDir& folder)
{
    const std::filesystem::path install = SORVANTO_INSTALL;
    // The spelling of each path, mixed letter case included, must match the installation's files
    // where the file system tells cases apart.
    for (const char* path : { "assets/font.material", "assets/textures/font_score.png",
             "assets/textures/font_score_blue.png", "assets/textures/font_score_soft.png",
             "assets/textures/lead_indicator.png", "assets/items/playericons/Gubbo_Icon.tga",
             "assets/items/playericons/Gubbina_Icon.tga", "assets/items/playericons/Gub_Jnr_Icon.tga",
             "assets/items/playericons/ProfessorGub_Icon.tga", "assets/items/playericons/BabyGub_Icon.tga",
             "assets/items/playericons/CPU_Icon.tga", "assets/textures/Zanwick_endofspell.tga",
             "assets/textures/zanwick_bouncybouncy.tga", "assets/textures/zanwick_dontstop.tga",
             "assets/textures/zanwick_shrinkray.tga", "assets/textures/zanwick_supergrip.tga",
             "assets/textures/zanwick_hiccups.tga", "assets/textures/zanwick_sticky.tga",
             "assets/textures/zanwick_earthquake.tga", "assets/textures/zanwick_scorebooster.tga",
             "assets/textures/zanwick_eventheodds.tga" }) {
        // copy_file doesn't create folders, so the parent is made first; making one that exists is
        // no error.
        std::filesystem::create_directories((folder.Path() / path).parent_path());
        // Overwriting lets the copy run twice on one folder. A file absent from the installation
        // throws.
        std::filesystem::copy_file(install / path, folder.Path() / path, std::filesystem::copy_options::overwrite_existing);
    }
}
