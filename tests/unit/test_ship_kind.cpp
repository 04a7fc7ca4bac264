// The kind table: each row must hold together (the frames it names exist in
// its sprite set, its hit table only picks systems its ships have), and only
// kinds with a row are known, so the save refuses any other.
#include <gtest/gtest.h>

#include "space/ship_kind.h"
#include "space/star_system.h"

namespace {

const int32_t KINDS[] = {SHIP_KIND_PLAYER, SHIP_KIND_HOSTILE};

TEST(ShipKindTest, OnlyKindsWithARowAreKnown)
{
    for (int32_t kind : KINDS)
        EXPECT_TRUE(ShipKindKnown(kind)) << kind;
    for (int32_t kind : {0, -1, 3, 7, INT32_MIN, INT32_MAX})
        EXPECT_FALSE(ShipKindKnown(kind)) << kind;
    for (int32_t kind : KINDS)
        EXPECT_EQ(ShipKindOf(kind).kind, kind);
}

TEST(ShipKindTest, EveryRowsFramesAndHitTableFitItsShips)
{
    for (int32_t kind : KINDS) {
        SCOPED_TRACE(kind);
        const ShipKindRow& row = ShipKindOf(kind);
        // The sprite set shows every frame the rules put a ship of the kind on.
        EXPECT_LT(row.restFrame, row.sprites.facings);
        EXPECT_LT(row.forcewallFrame, row.sprites.facings);
        EXPECT_NE(row.restFrame, row.forcewallFrame);
        EXPECT_LE(row.engineFrames, row.sprites.facings);
        if (row.engineFrames > 0) {
            EXPECT_LT(row.restFrame, row.engineFrames) << "the engine cycle must pass its rest frame";
            EXPECT_GE(row.forcewallFrame, row.engineFrames) << "the force-wall frame lies outside the cycle";
        }
        // The bands rise through 0..99, and each picks a system the kind's
        // ships start with.
        int previous = -1;
        for (int i = 0; i < row.hitBandCount; ++i) {
            const HitBand& band = row.hits[i];
            EXPECT_GT(band.last, previous) << "band " << i;
            previous = band.last;
            ASSERT_GE(band.system, 0);
            ASSERT_LT(band.system, SHIP_SYSTEM_COUNT);
            EXPECT_NE(row.start.systems[band.system], -1) << "band " << i << " hits absent system " << band.system;
        }
        EXPECT_EQ(previous, 99);
        EXPECT_GT(row.beamHitRadius, 0.0);
        EXPECT_GT(row.wallSoftenSpread, 0);
    }
}

TEST(ShipKindTest, ANewShipTakesTheValuesOfItsKindsRow)
{
    const struct {
        int32_t kind;
        void (*init)(Ship*);
    } cases[] = {{SHIP_KIND_PLAYER, InitPlayerShip}, {SHIP_KIND_HOSTILE, InitHostileShip}};
    for (const auto& c : cases) {
        const int32_t kind = c.kind;
        SCOPED_TRACE(kind);
        Ship* ship = new Ship();
        c.init(ship);  // owned by ShipList from here
        const ShipKindRow& row = ShipKindOf(ship);
        EXPECT_EQ(ship->kind, kind);
        EXPECT_EQ(ship->spriteFrame, row.restFrame);
        EXPECT_EQ(ship->senderId, row.start.senderId);
        for (int s = 0; s < SHIP_SYSTEM_COUNT; ++s)
            EXPECT_EQ(ship->systemMax[s], row.start.systems[s]) << "system " << s;
        ResetStarSystem();
    }
}

}  // namespace
