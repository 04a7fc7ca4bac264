// The global command keys of every in-game screen: crew selection (1..6),
// back to the space view (0), the console and character-sheet toggles
// (C, I, M, N, S, W), pause (P), the ship's background text (T) and quit
// (Escape).
#pragma once

void HandleCommandKeys();

// The ship's background paragraph that T posts.
const char* BackgroundText();
