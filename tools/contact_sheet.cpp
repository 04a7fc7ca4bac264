// The contact sheet: every image file of a game directory in one PNG, read
// back with Allegro's own loaders, with transparency shown the way the game
// makes it (magenta always, black too on the sheets the game recolours) as a
// dark checkerboard. Below them: the font in all seven colours, the title
// screen with its menu, the status schematic with every highlight filled, and
// two small rooms built from the tile sheets.
#include <png.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "content.h"
#include "layout.h"
#include "picture.h"
#include "space/space_view.h"

namespace {

// Lays loaded pictures and composed scenes out on one tall board, crops it to the height used and
// writes it with libpng. WriteContactSheet loads the images into a list whose order matters,
// because the scene builders and their calls pick sheets by index. Board places pictures left to
// right with captions and wraps the rows; each scene builder returns a finished Picture for it to
// place. The board's font has to be set before any text is drawn. An image that fails to load does
// not stop the sheet, but it makes the result false.
constexpr int SHEET_W = 1640;
const Rgb8 BACKGROUND{40, 42, 48};

// A picture plus a flow cursor. rowHeight is the tallest entry of the current row, caption
// included, and decides where the next row starts. The font is borrowed, so the picture it points
// to must outlive the text calls.
struct Board {
    Picture pic;
    int cursorX = 10, cursorY = 10, rowHeight = 0;
    const Picture* font = nullptr;

    explicit Board(int h) : pic(SHEET_W, h, BACKGROUND) {}

    // Text through the game's own font sheet and glyph rectangles.
    void Text(const std::string& s, int x, int y, int colour)
    {
        // Without a usable font the text is left out and the pictures are still placed.
        if (!font || font->Width() == 0)
            return;
        for (char ch : s) {
            if (ch == ' ') {
                x += 6;
                continue;
            }
            // These three characters are drawn with the glyph of another one. A character with no
            // entry in the table draws nothing and takes no width.
            char lookup = ch == '>' ? '<' : ch == '[' ? '(' : ch == ']' ? ')' : ch;
            for (const GlyphPlace& g : GameGlyphs())
                if (g.ch == lookup) {
                    // The colour variants lie below each other in the sheet, so variant 3 reads
                    // the same rectangle three strides further down.
                    pic.BlitRegion(*font, g.rect.left, g.rect.top + FONT_COLOUR_STRIDE * colour, g.rect.Width(),
                                   g.rect.Height(), x, y);
                    x += g.rect.Width();
                }
        }
    }

    // Places a picture in the flow with a caption above it.
    void Place(const Picture& p, const std::string& caption)
    {
        // Wraps when the picture would pass the right margin. Two pictures 800 wide share a row:
        // the second starts at 10 + 800 + 16 = 826 and ends at 1626, within 1630.
        if (cursorX + p.Width() > SHEET_W - 10) {
            cursorX = 10;
            cursorY += rowHeight + 24;
            rowHeight = 0;
        }
        Text(caption, cursorX, cursorY, 4);
        pic.Blit(p, cursorX, cursorY + 16);
        cursorX += p.Width() + 16;
        // The 16 is the caption's share, so the 24 pixel gap to the next row is measured from the
        // bottom of the tallest picture.
        rowHeight = std::max(rowHeight, p.Height() + 16);
    }

    // Ends the current row and returns the top of the next. WriteContactSheet also uses the result
    // as the height of the finished sheet.
    int NextRow()
    {
        cursorX = 10;
        cursorY += rowHeight + 24;
        rowHeight = 0;
        return cursorY;
    }
};

bool IsMask(Rgb8 c, bool blackToo) { return c == KEY_MAGENTA || (blackToo && c == KEY_BLACK); }

// The picture with its transparent pixels drawn as a checkerboard.
Picture ShowMask(const Picture& p, bool blackToo)
{
    // Works on a copy, since the scenes still need the key colours in the loaded picture.
    Picture out = p;
    // The squares are 4 by 4 pixels: (5, 2) gives 1 + 0, which is odd, so it takes the darker
    // grey.
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (IsMask(p.Get(x, y), blackToo))
                out.Put(x, y, ((x / 4 + y / 4) % 2) ? Rgb8{30, 30, 36} : Rgb8{48, 48, 58});
    return out;
}

// Masked copy of a region, as DrawRegion does.
void MaskedBlit(Picture& dst, const Picture& src, int sx, int sy, int w, int h, int dx, int dy, bool blackToo)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Key pixels are skipped, so whatever was drawn earlier shows through; the scenes
            // therefore paint from back to front.
            Rgb8 c = src.Get(sx + x, sy + y);
            if (!IsMask(c, blackToo))
                dst.Put(dx + x, dy + y, c);
        }
}

bool WritePng(const Picture& p, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The null checks come first because png_jmpbuf needs a valid struct. setjmp gives 0 on the
    // direct call; libpng reports an error by jumping back here with a nonzero value, which takes
    // the same branch as a failed allocation.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.Width()), static_cast<png_uint_32>(p.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Three bytes per pixel, matching the 8-bit RGB format declared in the header; the buffer is
    // reused for every row.
    std::vector<png_byte> row(static_cast<size_t>(p.Width()) * 3);
    for (int y = 0; y < p.Height(); ++y) {
        for (int x = 0; x < p.Width(); ++x) {
            Rgb8 c = p.Get(x, y);
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a write error such as a full disk may show only here.
    return std::fclose(f) == 0;
}

// The title screen as start-up shows it: picture at (80, 60), the
// four menu items centred, the first selected.
Picture TitleScreen(const Picture& title, Board& board)
{
    Board screen(SCREEN_H);
    // Board makes its picture SHEET_W wide, so it is swapped for one of screen size; only the
    // board's Text is used here.
    screen.pic = Picture(SCREEN_W, SCREEN_H, KEY_BLACK);
    screen.font = board.font;
    screen.pic.Blit(title, TITLE_PICTURE_X, TITLE_PICTURE_Y);
    const char* items[4] = {"START NEW GAME", "LOAD SAVED GAME", "VIEW TUTORIAL", "EXIT GAME"};
    for (int i = 0; i < 4; ++i) {
        // Measures the item by the same rules Board::Text draws with, 6 for a space and the glyph
        // width otherwise. The two must stay in step or the items drift off centre: a width of 120
        // starts at 400 - 60 = 340.
        int width = 0;
        for (const char* p = items[i]; *p; ++p) {
            if (*p == ' ')
                width += 6;
            for (const GlyphPlace& g : GameGlyphs())
                if (g.ch == *p)
                    width += g.rect.Width();
        }
        screen.Text(items[i], 400 - width / 2, TITLE_MENU_TOP + TITLE_MENU_STEP * i, i == 0 ? 3 : 1);
    }
    return screen.pic;
}

// The status schematic on the console with every highlight rectangle filled
// in turn green, yellow and red, as if each system were selected.
Picture SchematicCheck(const Picture& console, const Picture& status)
{
    // A console that failed to load is replaced by an empty screen, so the highlights can still be
    // checked.
    Picture screen = console.Width() ? console : Picture(SCREEN_W, SCREEN_H);
    screen.BlitRegion(status, STATUS_SCHEMATIC.left, STATUS_SCHEMATIC.top, STATUS_SCHEMATIC.Width(),
                      STATUS_SCHEMATIC.Height(), STATUS_SCHEMATIC_X, STATUS_SCHEMATIC_Y);
    const Rgb8 fills[3] = {{0, 255, 0}, {255, 255, 0}, {255, 0, 0}};
    // Colours follow the order of the parts table: entries 0, 3 and 6 are green, 1 and 4 yellow, 2
    // and 5 red.
    int i = 0;
    for (const SchematicPart& p : SCHEMATIC_PARTS)
        screen.FillRect(p.screen.left, p.screen.top, p.screen.right, p.screen.bottom, fills[i++ % 3]);
    return screen;
}

// A small room: floor, walls with their edges, a door, seats and fittings,
// and a crew member, drawn from a tile sheet as the map view draws it.
Picture Room(const Picture& tiles, const Picture& crew, bool ship)
{
    const int W = 12, H = 8;
    Picture room(W * TILE_SIZE, H * TILE_SIZE, KEY_BLACK);
    auto tile = [&](int code, int c, int r) {
        MaskedBlit(room, tiles, TileSheetRect(code).left, TileSheetRect(code).top, TILE_SIZE, TILE_SIZE, c * TILE_SIZE,
                   r * TILE_SIZE, true);
    };
    // Walls are the outer border and column 6, except row 4, which is left free for the door.
    auto wallAt = [&](int c, int r) { return c == 0 || r == 0 || c == W - 1 || r == H - 1 || (c == 6 && r != 4); };
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c) {
            // The floor goes under walls too, because wall tiles are drawn masked and may let it
            // show.
            tile(ship ? (c < 6 ? 1 : 4) : (c < 6 ? 0 : 19), c, r);
            if (!wallAt(c, r))
                continue;
            // One bit per side that faces a floor cell: 1 up, 2 right, 4 down, 8 left. Sides on
            // the edge of the room add nothing. The wall above the door, (6, 3), has floor right,
            // below and left, so 2 + 4 + 8 = 14 picks tile 62 on the ship and 158 on the planet.
            int open = 0;
            if (r > 0 && !wallAt(c, r - 1)) open |= 1;
            if (c < W - 1 && !wallAt(c + 1, r)) open |= 2;
            if (r < H - 1 && !wallAt(c, r + 1)) open |= 4;
            if (c > 0 && !wallAt(c - 1, r)) open |= 8;
            tile((ship ? 48 : 144) + open, c, r);
        }
    tile(8 * TILE_SHEET_COLUMNS + 0, 6, 4);  // a closed door in the middle wall
    // The codes belong to one sheet each, so the ship flag must match the tiles passed in.
    if (ship) {
        tile(8, 8, 3);
        tile(96, 9, 3);
        tile(33, 8, 5);
        tile(97, 9, 5);
        tile(72, 1, 1);
        tile(76, 1, 6);
        tile(40, 3, 3);
        tile(41, 4, 3);
        tile(87, 10, 1);
    } else {
        tile(24, 3, 3);
        tile(33, 8, 3);
        tile(29, 2, 1);
        tile(26, 4, 6);
        tile(31, 10, 6);
    }
    auto crewFrame = [&](int frame, int c, int r) {
        MaskedBlit(room, crew, SheetCellStart(CREW_FRAME_PITCH, frame), CREW_FRAME_TOP, CREW_FRAME_SIZE, CREW_FRAME_SIZE,
                   c * TILE_SIZE, r * TILE_SIZE, true);
    };
    crewFrame(3, 2, 4);
    // Shares its cell with a fitting in both rooms, so the crew has to be drawn after the tiles.
    crewFrame(10, 8, 3);
    return room;
}

// A space view put together from the sheets: stars in three sizes, a sun, a
// planet, the Kalveron in the middle with hostiles, bolts and explosions, and
// the head-up display along the bottom.
Picture SpaceView(const std::vector<Picture>& p, Board& board)
{
    // The indices follow the order of entries in WriteContactSheet.
    const Picture &ships = p[1], &star = p[3], &planet = p[4], &controls = p[5], &pics = p[6], &explode = p[7];
    Picture view(SCREEN_W, SCREEN_H, KEY_BLACK);
    // A fixed start value gives the same number sequence on every run, so sheets can be compared.
    uint32_t h = 12345;
    auto next = [&h](uint32_t n) {
        // A linear congruential generator that wraps at 32 bits. Its low bits repeat quickly, so
        // the lowest 8 are dropped before the remainder gives 0 to n - 1.
        h = h * 1103515245u + 12345u;
        return (h >> 8) % n;
    };
    const SheetRect stars[3] = {HUD_STAR0, HUD_STAR1, HUD_STAR2};
    for (int i = 0; i < 200; ++i) {
        uint32_t r = next(6);
        // Values 0 to 3 choose the first star, 4 the second and 5 the third, so about two thirds
        // are of the first kind.
        const SheetRect& s = stars[r < 4 ? 0 : r - 3];
        MaskedBlit(view, controls, s.left, s.top, s.Width(), s.Height(), next(800), next(600), false);
    }
    // Black is masked for the sun and the planet, so the stars drawn before them stay visible
    // around them.
    MaskedBlit(view, star, 0, 0, SUN_PICTURE_SIZE, SUN_PICTURE_SIZE, 620, 60, true);
    const SheetRect shownPlanet = PlanetPictureRect(1);
    MaskedBlit(view, planet, shownPlanet.left, shownPlanet.top, PLANET_PICTURE_SIZE, PLANET_PICTURE_SIZE, 80, 300, true);
    auto ship = [&](int frame, int x, int y) {
        MaskedBlit(view, ships, SheetCellStart(SHIP_FRAME_PITCH, frame), SHIP_FRAME_TOP, SHIP_FRAME_SIZE, SHIP_FRAME_SIZE,
                   x, y, false);
    };
    auto smallShip = [&](int frame, int x, int y) {
        MaskedBlit(view, ships, SheetCellStart(SMALL_SHIP_FRAME_PITCH, frame), SMALL_SHIP_FRAME_TOP,
                   SMALL_SHIP_FRAME_SIZE, SMALL_SHIP_FRAME_SIZE, x, y, false);
    };
    ship(0, 360, 260);
    ship(6, 470, 380);
    smallShip(0, 560, 250);
    smallShip(1, 600, 300);
    MaskedBlit(view, controls, HUD_BOLT.left, HUD_BOLT.top, HUD_BOLT.Width(), HUD_BOLT.Height(), 520, 268, false);
    MaskedBlit(view, controls, HUD_BOLT.left, HUD_BOLT.top, HUD_BOLT.Width(), HUD_BOLT.Height(), 500, 272, false);
    // Cells start every 91 pixels after a 1 pixel border, so frame 2 is read from x = 183. Odd
    // frames are placed 20 pixels higher.
    for (int f = 0; f < 6; ++f)
        MaskedBlit(view, explode, 1 + f * 91, 1, 90, 90, 130 + f * 95, 140 - (f % 2) * 20, false);
    MaskedBlit(view, explode, 316 + 2 * 22, 274, 21, 21, 590, 258, false);
    // Gauges: speed 8.5, banks at different charges, weapons in each state.
    for (int i = 1; i <= 12; ++i) {
        const SheetRect& r = i <= 8 ? (i <= 6 ? HUD_BAR_LIT1 : HUD_BAR_LIT2) : HUD_BAR_DARK;
        MaskedBlit(view, controls, r.left, r.top, r.Width(), r.Height(), 1, 600 - 5 * i, false);
    }
    // Drawn over the dark ninth bar, which turns eight full bars into 8.5.
    MaskedBlit(view, controls, HUD_BAR_HALF.left, HUD_BAR_HALF.top, 10, 3, 1, 600 - 5 * 9, false);
    for (int b = 0; b < 7; ++b)
        for (int k = 0; k < 10; ++k) {
            // Each bank has one bar less than the bank before it. Bank 6 has 4: three LIT1, one
            // LIT3 on top, then six dark.
            int full = 10 - b;
            const SheetRect& r = k < full - 1 ? HUD_BAR_LIT1 : k == full - 1 ? HUD_BAR_LIT3 : HUD_BAR_DARK;
            MaskedBlit(view, controls, r.left, r.top, r.Width(), r.Height(), 16 + 15 * b, 595 - 5 * k, false);
        }
    const SheetRect weapons[5] = {HUD_BAR_DARK, HUD_BAR_LIT1, HUD_BAR_LIT2, HUD_BAR_LIT3, HUD_BAR_LIT1};
    for (int w = 0; w < 5; ++w)
        MaskedBlit(view, controls, weapons[w].left, weapons[w].top, 10, 3, 121, 595 - 5 * w, false);
    MaskedBlit(view, controls, HUD_SCANNER.left, HUD_SCANNER.top, HUD_SCANNER.Width(), HUD_SCANNER.Height(), 697, 497,
               false);
    // The blips are offset from (747, 547), which is 50 pixels right of and below the scanner's
    // corner, and must follow the scanner to lie on top of it.
    MaskedBlit(view, controls, HUD_BLIP_SHIP.left, HUD_BLIP_SHIP.top, 5, 5, 747 - 12, 547 - 8, false);
    MaskedBlit(view, controls, HUD_BLIP_SUN.left, HUD_BLIP_SUN.top, 5, 5, 747 + 20, 547 - 30, false);
    MaskedBlit(view, controls, HUD_BLIP_PLANET.left, HUD_BLIP_PLANET.top, 7, 7, 747 - 30, 547 + 10, false);
    // The computer log and a message, with their pictures.
    view.BlitRegion(pics, 355, 1, PORTRAIT_W, PORTRAIT_H, 0, 0);
    view.BlitRegion(pics, 237, 1, PORTRAIT_W, PORTRAIT_H, 400, 0);
    // Made only to borrow Text; its one-row picture is replaced by a copy of the view, and that
    // copy is returned.
    Board text(1);
    text.pic = view;
    text.font = board.font;
    text.Text("WEAPON READY", 65, 0, 3);
    text.Text("ACTIVATING WEAPON", 65, 12, 6);
    text.Text("WEAPON READY", 65, 24, 5);
    text.Text("ALL DECKS REPORT READY, CAPTAIN.", 465, 0, 2);
    text.Text("SHORT", SCANNER_LABEL_X, SCANNER_LABEL_Y, SCANNER_LABEL_COLOUR);
    text.Text("KALVERON SIGNATURE 120", 0, 87, 3);
    text.Text("KALVERON DEGREE 0", 0, 100, 3);
    return text.pic;
}

}  // namespace

bool WriteContactSheet(const std::string& gameDir, const std::string& pngPath)
{
    struct Entry {
        const char* file;
        bool blackTransparent;
    };
    // The order is fixed by the index uses below and in SpaceView: 2 is the crew, 8 and 9 the tile
    // sheets, 10 to 12 title, console and status. Inserting an entry shifts them all.
    const Entry entries[] = {
        {"Fonts.bmp", false},    {"Ships1.pcx", false},  {"CharFrames.bmp", true}, {"Star1.bmp", true},
        {"Planet1.bmp", true},   {"Controls.pcx", false}, {"Pics1.bmp", false},   {"Explode.pcx", false},
        {"tiles2.bmp", true},    {"tiles1.bmp", true},   {"Title.jpg", false},     {"Console.jpg", false},
        {"Status.jpg", false},
    };
    // Tall enough to work on without knowing the final height; the unused rest is cropped at the
    // end.
    Board board(4200);
    Picture font = LoadPicture(gameDir + "/images/Fonts.bmp");
    board.font = &font;
    board.Text("VANTRELL CONTACT SHEET: EVERY IMAGE AS THE GAME LOADS IT (CHECKS MARK TRANSPARENT PIXELS)", 10, 10, 3);
    board.cursorY = 34;
    bool ok = true;
    std::vector<Picture> loaded;
    for (const Entry& e : entries) {
        Picture p = LoadPicture(gameDir + "/images/" + e.file);
        if (p.Width() == 0) {
            std::fprintf(stderr, "contact sheet: cannot decode %s\n", e.file);
            ok = false;
        }
        // A failed picture is stored too, so that later entries keep their index.
        loaded.push_back(p);
        std::string caption = std::string(e.file) + " " + std::to_string(p.Width()) + "X" + std::to_string(p.Height());
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        for (char& ch : caption)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        board.Place(ShowMask(p, e.blackTransparent), caption);
    }
    int y = board.NextRow();
    const char* sample = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 !?:;.,-+=()/\\'\"%&$#@*<>[]";
    for (int c = 0; c < FONT_COLOUR_VARIANTS; ++c)
        board.Text(std::to_string(c) + "  " + sample, 10, y + 14 * c, c);
    // Text does not move the cursor, so it is set below the sample lines by hand.
    board.cursorY = y + 14 * FONT_COLOUR_VARIANTS + 10;
    board.rowHeight = 0;
    board.Place(TitleScreen(loaded[10], board), "TITLE SCREEN WITH MENU");
    board.Place(SchematicCheck(loaded[11], loaded[12]), "STATUS CONSOLE WITH EVERY HIGHLIGHT FILLED");
    board.NextRow();
    board.Place(SpaceView(loaded, board), "SPACE VIEW PUT TOGETHER FROM THE SHEETS");
    board.Place(Room(loaded[8], loaded[2], true), "SHIP DECK ROOM");
    board.Place(Room(loaded[9], loaded[2], false), "PLANET ROOM");
    int height = board.NextRow();
    Picture cropped(SHEET_W, height, BACKGROUND);
    cropped.BlitRegion(board.pic, 0, 0, SHEET_W, height, 0, 0);
    // The file is written first and ok tested afterwards, so a sheet with missing images is still
    // saved although the result is false.
    return WritePng(cropped, pngPath) && ok;
}
