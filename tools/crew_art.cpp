// The crew frame sheet (images/CharFrames.bmp): a crew member seen from above,
// facing right, in 11 frames of 32 x 32: 0 standing, 1 to 9 a walk cycle, 10
// seated. The game turns black into the mask colour, so the figure uses
// near-black for its darkest parts.
#include <cmath>

#include "content.h"
#include "layout.h"
#include "picture.h"

namespace {

struct Pose {
    float legSwing;   // forward reach of the left leg (the right leg mirrors it)
    float armSwing;   // forward reach of the left arm
    bool seated;
};

struct CrewPaint {
    Colour suit, suitDark, trim, skin, hair, boot;
};

void DrawFigure(Canvas& c, const Pose& pose, const CrewPaint& p)
{
    const float cx = 15.5f, cy = 16.0f;
    auto limb = [&](Vec2 a, Vec2 b, float r, Colour col) {
        c.DrawBevelled(std::min(a.x, b.x) - r - 1, std::min(a.y, b.y) - r - 1, std::max(a.x, b.x) + r + 1,
                       std::max(a.y, b.y) + r + 1, [&](float px, float py) { return SdSegment(px, py, a, b, r); },
                       Flat{col}, 1.2f, 0.6f);
    };
    // Legs: from the hips under the body out to the feet.
    for (float side : {-1.0f, 1.0f}) {
        float reach = pose.seated ? 8.5f : pose.legSwing * side;
        Vec2 hip{cx, cy + side * 3.0f};
        Vec2 foot{cx + reach, cy + side * 3.2f};
        limb(hip, foot, 2.3f, p.suitDark);
        if (std::fabs(reach) > 1.0f || pose.seated)
            c.DrawBevelled(foot.x - 3, foot.y - 3, foot.x + 4, foot.y + 3,
                           [&](float px, float py) { return SdEllipse(px, py, foot.x + 0.8f, foot.y, 2.4f, 1.9f); },
                           Flat{p.boot}, 1.0f, 0.7f);
    }
    // Arms: shoulders at the torso's ends, hands swinging against the legs.
    for (float side : {-1.0f, 1.0f}) {
        float reach = pose.seated ? 7.5f : -pose.armSwing * side;
        Vec2 shoulder{cx - 0.5f, cy + side * 7.6f};
        Vec2 hand{cx + reach, cy + side * (pose.seated ? 6.0f : 8.6f)};
        limb(shoulder, hand, 1.9f, p.suit);
        c.Draw(hand.x - 3, hand.y - 3, hand.x + 3, hand.y + 3,
               [&](float px, float py) { return SdCircle(px, py, hand.x + 0.6f, hand.y, 1.6f); }, Flat{p.skin});
    }
    // Torso with shoulder trim, then the head.
    c.DrawBevelled(cx - 6, cy - 10, cx + 6, cy + 10, [&](float px, float py) { return SdEllipse(px, py, cx - 0.5f, cy, 4.6f, 8.8f); },
                   [&](float px, float py) {
                       float dy = std::fabs(py - cy);
                       if (dy > 5.6f)
                           return p.trim;
                       return px > cx + 1.5f ? p.suit * 1.08f : p.suit;
                   },
                   2.0f, 0.7f);
    c.DrawBevelled(cx - 5, cy - 5, cx + 6, cy + 5, [&](float px, float py) { return SdCircle(px, py, cx + 0.6f, cy, 3.9f); },
                   [&](float px, float) { return px > cx + 3.0f ? p.skin : p.hair; }, 1.6f, 0.8f);
}

}  // namespace

bool WriteCrewSheet(const ContentContext& ctx)
{
    CrewPaint paint{ctx.Paint("crew.suit"), ctx.Paint("crew.suit.dark"), ctx.Paint("crew.trim"),
                    ctx.Paint("crew.skin"), ctx.Paint("crew.hair"),      ctx.Paint("crew.boot")};
    Picture sheet(CREW_SHEET_WIDTH, CREW_SHEET_HEIGHT, KEY_BLACK);
    for (int f = 0; f < CREW_FRAME_COUNT; ++f) {
        Pose pose{0, 0, false};
        if (f >= 1 && f <= 9) {
            // Nine steps of one stride; frame 1 and 9 meet at mid-stride.
            float phase = (f - 1) / 9.0f * 6.2831853f;
            pose.legSwing = 6.5f * std::sin(phase);
            pose.armSwing = 4.5f * std::sin(phase);
        }
        pose.seated = f == 10;
        Canvas frame(CREW_FRAME_SIZE, CREW_FRAME_SIZE);
        DrawFigure(frame, pose, paint);
        sheet.Blit(FlattenCutout(frame, Key::Black, 0.45f), SheetCellStart(CREW_FRAME_PITCH, f), CREW_FRAME_TOP);
    }
    return SavePicture(sheet, ctx.ImagePath("CharFrames.bmp"));
}
