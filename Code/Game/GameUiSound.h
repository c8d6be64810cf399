// The game's UI sounds: what the UI library plays, through the sound system.
#pragma once
#include "Common/UI/PC/IUiSound.h"

// The one instance the game installs on its UI manager; lives for the whole process.
Ui::IUiSound& GetGameUiSound();
