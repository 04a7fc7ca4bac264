/*
 * Draws the whole sheet afresh on each call from the crew member that CurrentCrewMember points at,
 * and keeps no state of its own. The picture, name and hit points are placed by hand; the
 * attributes come from a table that pairs a label and a height with a field of CrewMember, so one
 * loop prints them all. Every label and value goes through the same left-aligned text helper.
 */
#include "screens/character_sheet.h"

#include <cstdio>

#include "crew/crew.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/sheet_rect.h"
#include "engine/text.h"
#include "space/messages.h"

namespace {

struct SheetRow {
    int y;
    const char* label;
    // Says which field to read, not its value: the drawing loop applies it to a crew member with
    // c->*row.field. The field has to be an int32_t.
    int32_t CrewMember::*field;
};

const SheetRow SHEET_ROWS[] = {
    {120, "STRENGTH:", &CrewMember::strength},
    {140, "SIZE:", &CrewMember::size},
    {160, "ENDURANCE:", &CrewMember::endurance},
    {180, "INITIATIVE:", &CrewMember::initiative},
    {200, "DEXTERITY:", &CrewMember::dexterity},
    {220, "PERCEPTION:", &CrewMember::perception},
    {240, "WILL POWER:", &CrewMember::willPower},
    {260, "CHARISMA:", &CrewMember::charisma},
    {280, "REASON:", &CrewMember::reason},
    {300, "EMPATHY:", &CrewMember::empathy},
    {320, "COMPUTER:", &CrewMember::computer},
    {340, "ELECTRONICS:", &CrewMember::electronics},
    {360, "FIREARMS:", &CrewMember::firearms},
    {380, "PILOT:", &CrewMember::pilot},
    {400, "STEALTH:", &CrewMember::stealth},
    {420, "TELEPATHY:", &CrewMember::telepathy},
};

constexpr int SHEET_LABEL_COLOUR = 4;
constexpr int SHEET_VALUE_COLOUR = 2;

void DrawSheetText(const char* text, int x, int y, int colour)
{
    DrawText(text, x, y, 800, 0, ALIGN_LEFT, colour);
}

void DrawSheetNumber(int32_t value, int x, int y)
{
    // The longest value, -2147483648, takes 11 characters and the ending zero, so any int32_t
    // fits.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    DrawSheetText(text, x, y, SHEET_VALUE_COLOUR);
}

void DrawPortrait(int32_t sender, int x, int y)
{
    DrawSheetRect(GetImage(IMAGE_PICTURES), SenderPicture(sender), x, y);
}

}  // namespace

void DrawCharacterSheet()
{
    ClearBackBuffer();
    // Without a current crew member the buffer stays cleared.
    if (const CrewMember* c = CurrentCrewMember) {
        DrawPortrait(c->slot, 10, 10);
        DrawSheetText("NAME:", 75, 10, SHEET_LABEL_COLOUR);
        DrawSheetText(c->name.c_str(), 130, 10, SHEET_VALUE_COLOUR);
        DrawSheetText("HP:", 75, 30, SHEET_LABEL_COLOUR);
        DrawSheetNumber(c->hp, 130, 30);
        DrawSheetText("ATTRIBUTES", 5, 100, SHEET_LABEL_COLOUR);
        for (const SheetRow& row : SHEET_ROWS) {
            DrawSheetText(row.label, 5, row.y, SHEET_LABEL_COLOUR);
            DrawSheetNumber(c->*row.field, 130, row.y);
        }
    }
}

