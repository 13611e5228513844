// The sprite store's routines: the activation defaults of a record and the lookup of sprite definitions.
#include "sprites/sprite_store.h"

#include <algorithm>

#include "pylengine/numeric.h"

namespace pyl {

namespace {

// Folds only A to Z, whatever the locale; other bytes, including those of accented letters, must
// match exactly.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // The length test must come first: std::equal takes only the start of b and would read past
    // its end if b were shorter.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace

void ResetSpriteRecord(SpriteStore& store, std::int32_t sprite) {
    SpriteRecord* record = store.Record(sprite);
    if (record == nullptr) return;
    SpriteRecord& r = *record;

    // These two values are the ordinary alpha blend and belong with Blend being false below; the
    // three are set together so that they agree.
    r.SourceMode = kBlendSourceAlpha;
    r.DestinationMode = kBlendInverseSourceAlpha;
    r.Blend = false;
    r.TurnOffOnExpiry = 0;

    r.UpSFXChannel = 0;
    r.OverSFXChannel = 0;
    r.DownSFXChannel = 0;
    r.UpSoundPlayed = false;
    r.OverSoundPlayed = false;
    r.DownSoundPlayed = false;

    r.Red = r.Green = r.Blue = 255.0F;
    // The saved tint follows the current one, so no colour from the record's earlier use survives
    // in it.
    r.SavedRed = r.SavedGreen = r.SavedBlue = 255.0F;
    r.Alpha = 255.0F;

    r.ShadowOn = false;
    r.ShadowAlpha = 40.0F;
    r.ShadowXOffset = 2;
    r.ShadowYOffset = 2;
    r.ShadowRed = r.ShadowGreen = r.ShadowBlue = 0.0F;
    r.ShadowRotation = 0.0F;
    r.ShadowScaling = r.ShadowXScale = r.ShadowYScale = 1.0F;
    r.ShadowAutoRotate = true;
    r.ShadowAutoScale = true;

    r.Scaled = r.XScaled = r.YScaled = 1.0F;
    // 1 means not mirrored and not flipped; these fields hold 1 or -1, so 0 is no neutral value
    // here.
    r.Mirror = 1;
    r.Flip = 1;
    r.Rotate = 0.0F;
    r.RotateTargetSprite = 0;

    // Only the switches are cleared. The effects' other fields keep old values, so whoever turns
    // one on must set its parameters.
    r.ScaleEffect.On = false;
    r.XScaleEffect.On = false;
    r.YScaleEffect.On = false;
    r.AlphaEffect.On = false;
    r.RotateEffect.On = false;
    r.ShakeOn = false;
    r.ParticleStyle = 0.0F;

    r.EngineType = 0;
    r.SavedEngineType = 0;
    // Cleared along with both behaviour codes, so no countdown from earlier use can start the
    // sprite.
    r.Delay = 0;
    r.TurnOffWhenOrbitedIsOff = false;
    r.AnimMode = 0;
    r.AnimIndex = 0;

    r.CollideEnabled = true;
    r.IsCircle = false;
    r.CollideXOffset = 0.0F;
    r.CollideYOffset = 0.0F;
    // The boxes cover the whole frame and the radius is half its width, whatever the height: a 33
    // x 20 frame gives a 33 x 20 box and radius 16.5.
    r.CollideWidth = static_cast<float>(r.Width);
    r.CollideHeight = static_cast<float>(r.Height);
    r.CollideRadius = ToSingle(r.Width / 2.0);
    r.OkToMoveXOffset = 0.0F;
    r.OkToMoveYOffset = 0.0F;
    r.OkToMoveWidth = static_cast<float>(r.Width);
    r.OkToMoveHeight = static_cast<float>(r.Height);

    r.ButtonState = 0;
    r.ButtonClickedFlag = false;
    r.ID1 = 0;
    r.ID2 = 0;
    r.Hits = 0;

    *store.DataRecord(sprite) = SpriteDataRecord{};
}

std::int32_t FindSpriteDefinition(const SpriteStore& store, std::string_view name) {
    const std::int32_t count = store.SpriteDefinitionCount();
    // Element 0 is skipped, which leaves 0 free to mean not found. The scan goes upwards, so among
    // equal names the lowest number wins.
    for (std::int32_t i = 1; i <= count; ++i) {
        if (EqualIgnoringCase(store.SpriteDefinitions[static_cast<std::size_t>(i)].Name, name)) return i;
    }
    return 0;
}

}  // namespace pyl
