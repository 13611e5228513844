// Yellow gems' slider mines: the laying in a yellow gem's turn (a walk outward to the last free floor cell
// in a random direction), the warning puff between layings, and each mine's test against the craft.
#include "actors/gem_attack.h"
#include "actors/sector_actors.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/numeric.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_define.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/sprite_pfx.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

namespace {

constexpr double kPuffDelayMs = 1500.0;
constexpr float kMineSpeed = 0.2F;
constexpr float kLayDistance = 30.0F;  // the mine appears this far out from the gem's centre

// The probe of walk step j: 10 pixels further out each step, the first 40 pixels from the gem.
pyl::PylXY Probe(const pyl::Lib& lib, float gemX, float gemY, float angle, std::int32_t j) {
    const pyl::PylXY step = lib.GetDirection(angle, static_cast<float>(10 * j) + kLayDistance);
    return {gemX + step.X, gemY + step.Y};
}

// True while the rounded probe lies on the map's pixels. Left of and above the map the cell rule would
// still name a cell of the first column or row, so the walk could go on for ever without this test.
bool ProbeOnMap(const pyl::PylXY& probe) {
    const std::int32_t x = pyl::Round(probe.X);
    const std::int32_t y = pyl::Round(probe.Y);
    return x >= 0 && x < kSectorColumns * 40 && y >= 0 && y < kSectorRows * 40;
}

// True when a mine may come to rest in the cell of the probe: plain floor with no gem, diamond or
// resting mine on it.
bool MayRestAt(const GameState& state, const pyl::PylXY& probe) {
    if (!ProbeOnMap(probe)) return false;
    const std::int32_t x = CellCentreX(probe.X);
    const std::int32_t y = CellCentreY(probe.Y);
    return state.Engine->Map().GetAtPixelXY(static_cast<float>(x), static_cast<float>(y), kSectorLayer) ==
               static_cast<float>(kTileFloor) &&
           IsCellClearOfGems(state, x, y) && IsCellClearOfMines(state, x, y);
}

}  // namespace

void MineAttack(GameState& state, const GemTurn& turn, bool mineTimerFired) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    const std::int32_t gem = turn.Gem;
    const float gemX = sprite.X(gem);
    const float gemY = sprite.Y(gem);
    const std::int32_t tick = GameTick(state);

    if (!mineTimerFired) {
        // Half a second before the next laying the gem gives a warning puff; a gem that never laid gives none.
        const float last = sprite.Data(gem, kGemLastAttackTick);
        if (static_cast<double>(tick) - static_cast<double>(last) > kPuffDelayMs && last != 0.0F) {
            engine.SpritePFX().Explosion(38, gemX, gemY, 0.5F, 1.0F, 0.0F, kExplosionsAbove, 128, 128, 128, 5, 2);
            sprite.Data(gem, kGemLastAttackTick, static_cast<float>(tick));
        }
        return;
    }

    sprite.Data(gem, kGemLastAttackTick, static_cast<float>(tick));
    const pyl::Lib& lib = engine.Lib();
    const auto angle = static_cast<float>(lib.GetNumber(0, 359));
    std::int32_t j = 1;
    while (MayRestAt(state, Probe(lib, gemX, gemY, angle, j))) ++j;
    --j;
    if (j == 0) return;  // the first probe, 40 pixels out, was already blocked

    const pyl::PylXY rest = Probe(lib, gemX, gemY, angle, j);
    const std::int32_t shot = TakeEnemyShotSlot(state);
    if (shot == 0) return;
    const pyl::PylXY start = lib.GetDirection(angle, kLayDistance);
    const char* name = CheatOn(state, CheatCode::AquaMines) ? kSheetSliderAqua : kSheetSliderYellow;
    static_cast<void>(engine.SpriteDefine().Activate(shot, name, gemX + start.X, gemY + start.Y, true));
    sprite.Hits(shot, 0);
    sprite.ID1(shot, kShotSliderMine);
    sprite.ID2(shot, gem);
    engine.SpriteEngine().MoveToXY(shot, static_cast<float>(CellCentreX(rest.X)),
                                   static_cast<float>(CellCentreY(rest.Y)), kMineSpeed);
    engine.Sound().Play(kSoundSliderAway);
}

void MineStep(GameState& state, std::int32_t shot) {
    // A mine tests neither walls nor gems; the engine carries it on to its rest cell.
    if (ShotHitsCraft(state, shot)) HitCraft(state, shot);
}

}  // namespace vostrel
