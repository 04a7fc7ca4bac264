// The character sheet (game state 8): the current crew member's picture, name,
// hit points and attributes.
#pragma once

// Draws and presents the sheet of CurrentCrewMember.
void DrawCharacterSheet();
