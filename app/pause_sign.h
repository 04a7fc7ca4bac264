// The sign a paused game shows: "PAUSED" in the game's font, on a small dark
// plate centred on the picture. The pause draws it once when it starts and
// takes it away when it ends; nothing else is drawn in between, so the
// sign keeps a copy of the pixels it covers and puts them back exactly.
#pragma once

#include "engine/sheet_rect.h"

constexpr const char* PAUSE_SIGN_TEXT = "PAUSED";
constexpr int PAUSE_SIGN_COLOUR = 4;  // the bright font colour of selected lines

// The plate's rectangle on the back buffer (right and bottom exclusive),
// centred on it, from the font's glyph widths; empty without a back buffer.
SheetRect PauseSignPlate();
// Keeps what lies under the plate, draws the sign into the back buffer and
// presents the frame. Does nothing while the sign is already up.
void ShowPauseSign();
// Puts back what lay under the plate and presents the frame again. Does
// nothing while no sign is up.
void HidePauseSign();
bool PauseSignShown();

// No sign up and nothing kept.
void ResetPauseSign();
