#include "space/energy.h"

#include <cmath>

#include "engine/game_clock.h"
#include "space/difficulty.h"
#include "space/feedback.h"
#include "space/ship_kind.h"
#include "space/star_system.h"
#include "space/weapons.h"

int32_t RepairTarget = -1;

namespace {

constexpr int32_t FORCEWALL_DRAIN = 5;
constexpr int32_t SOLAR_CHARGE = 50;
constexpr int64_t REST_FRAME_MS = 20;
constexpr float SPEED_CAP_FLOOR = 2.0f;  // slower ships are never capped
constexpr double SPEED_CAP_PER_FRACTION = 20.0;
constexpr double FORCEWALL_MIN_FRACTION = 0.1;

// Drain per frame by detector setting 0..4: each longer range costs double.
constexpr int32_t DETECTOR_DRAIN[5] = {0, 4, 8, 16, 32};
// A detector setting s (1..4) drops to s - 1 once the energy fraction is at or
// below DETECTOR_STEP_DOWN[s].
constexpr double DETECTOR_STEP_DOWN[5] = {0.0, 0.05, 0.1, 0.25, 0.5};

bool BankUsable(const Ship* ship, int b)
{
    return ship->systemMax[SYSTEM_ENERGY_BANK_1 + b] != -1 && SystemWorking(ship, SYSTEM_ENERGY_BANK_1 + b);
}

// Takes up to owed from bank b; returns what is still owed.
int64_t TakeFromBank(Ship* ship, int b, int64_t owed)
{
    if (ship->banks[b] <= 0 || owed <= 0)
        return owed;
    const int64_t taken = owed < ship->banks[b] ? owed : ship->banks[b];
    ship->banks[b] -= static_cast<int32_t>(taken);
    return owed - taken;
}

void Drain(Ship* ship, int64_t owed)
{
    // Bank 1 pays first even when broken: it feeds the ship directly.
    owed = TakeFromBank(ship, 0, owed);
    for (int b = 0; b < SHIP_BANK_COUNT && owed > 0; ++b)
        if (BankUsable(ship, b))
            owed = TakeFromBank(ship, b, owed);
}

void Charge(Ship* ship, int64_t amount)
{
    for (int b = 0; b < SHIP_BANK_COUNT && amount > 0; ++b) {
        if (!BankUsable(ship, b) || ship->banks[b] >= ship->bankMax[b])
            continue;
        const int64_t filled = static_cast<int64_t>(ship->banks[b]) + amount;
        if (filled > ship->bankMax[b]) {
            amount = filled - ship->bankMax[b];
            ship->banks[b] = ship->bankMax[b];
        } else {
            ship->banks[b] = static_cast<int32_t>(filled);
            amount = 0;
        }
    }
}

bool AnySunVisible()
{
    for (const Sun& sun : Suns)
        if (sun.visible)
            return true;
    return false;
}

void PayUpkeep(Ship* ship)
{
    const int32_t range = ship->detectorRange;
    int32_t drain = (range >= 0 && range <= 4) ? DETECTOR_DRAIN[range] : 0;
    if (ship->forcewallRaised)
        drain += FORCEWALL_DRAIN;
    ChangeEnergy(ship, -drain);
    if (ship->solarRecharge && AnySunVisible())
        ChangeEnergy(ship, SOLAR_CHARGE);
}

// An engine cycle runs on after a stop until it rests on the kind's idle
// frame; a kind without one has nothing to run on.
void AdvanceRestFrame(Ship* ship)
{
    const ShipKindRow& row = ShipKindOf(ship);
    if (row.engineFrames <= 0 || ship->speed != 0.0f || ship->spriteFrame == row.restFrame ||
        GameClock.now - ship->frameTime <= REST_FRAME_MS || ship->forcewallRaised)
        return;
    ship->spriteFrame = (ship->spriteFrame + 1) % row.engineFrames;
    if (ship->spriteFrame < 0)
        ship->spriteFrame = 0;
    ship->frameTime = GameClock.now;
}

// As the banks run low the ship is slowed, its wall dropped and its detector
// range shortened, one step per frame.
void ApplyEnergyFraction(Ship* ship)
{
    const double f = static_cast<double>(TotalEnergy(ship)) / ship->energyCapacity;
    AdvanceRestFrame(ship);
    if (ship->speed > SPEED_CAP_FLOOR) {
        const float cap = static_cast<float>(std::trunc(SPEED_CAP_PER_FRACTION * f));
        if (ship->speed > cap)
            ship->targetSpeed = cap;
    }
    if (ship->forcewallRaised && f < FORCEWALL_MIN_FRACTION)
        ToggleForcewall(ship);
    const int32_t range = ship->detectorRange;
    if (range >= 1 && range <= 4 && f <= DETECTOR_STEP_DOWN[range])
        ship->detectorRange = range - 1;
}

bool Repairable(const Ship* ship, int system)
{
    return ship->systems[system] > 0 && ship->systems[system] < ship->systemMax[system];
}

void RepairOne(Ship* ship, int system)
{
    const bool wasWorking = SystemWorking(ship, system);
    ship->systems[system] += 1;
    ChangeEnergy(ship, -REPAIR_COST);
    if (!wasWorking && SystemWorking(ship, system) && ship == PlayerShip)
        PostShipReport(RestoredReport(system), REPORT_COLOUR_GOOD);
}

// The crew's choice for the player's ship. The status console only offers
// systems below half condition, which the automatic choice never mends, so a
// chosen system is mended from any condition above 0 until it is whole.
void RepairChosen(Ship* ship)
{
    const int32_t t = RepairTarget;
    if (t < 0 || t >= SHIP_SYSTEM_COUNT || !Repairable(ship, t)) {
        RepairTarget = -1;
        return;
    }
    RepairOne(ship, t);
    if (ship->systems[t] >= ship->systemMax[t])
        RepairTarget = -1;
}

void RepairFirstWorking(Ship* ship)
{
    for (int i = 0; i < SHIP_SYSTEM_COUNT; ++i) {
        if (SystemWorking(ship, i) && Repairable(ship, i)) {
            RepairOne(ship, i);
            return;
        }
    }
}

// The Kalveron's crew mend as quickly as the difficulty lets them.
int64_t RepairInterval(const Ship* ship) { return ship == PlayerShip ? KalveronRepairInterval() : REPAIR_INTERVAL_MS; }

void RunRepairTick(Ship* ship)
{
    if (ship->systemMax[SYSTEM_AUTO_REPAIR] == -1 || !SystemWorking(ship, SYSTEM_AUTO_REPAIR) ||
        TotalEnergy(ship) <= REPAIR_MIN_ENERGY || GameClock.now - ship->repairTime <= RepairInterval(ship))
        return;
    if (RepairTarget != -1 && ship == PlayerShip)
        RepairChosen(ship);
    else
        RepairFirstWorking(ship);
    ship->repairTime = GameClock.now;
}

}  // namespace

void ChangeEnergy(Ship* ship, int32_t amount)
{
    if (!ship || amount == 0)
        return;
    if (amount < 0)
        Drain(ship, -static_cast<int64_t>(amount));
    else
        Charge(ship, amount);
}

void RunEnergyTick(Ship* ship)
{
    if (!ship)
        return;
    PayUpkeep(ship);
    if (ship->energyCapacity != 0)
        ApplyEnergyFraction(ship);
    RunRepairTick(ship);
}

void ResetEnergy()
{
    RepairTarget = -1;
}
