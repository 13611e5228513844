// SpriteDefine: adding named sprite definitions and starting sprites from them.
#include "pylengine/sprite_define.h"

#include <utility>
#include <vector>

#include "pylengine/numeric.h"
#include "sprites/sprite_store.h"

namespace pyl {

namespace {

// A collision size argument of -1 or less means "take the frame size".
bool IsGiven(float collideSize) {
    // The test is strict, so -1 counts as left out while 0 and even -0.5 count as given.
    return collideSize > -1.0F;
}

}  // namespace

bool SpriteDefine::Activate(std::int32_t sprite, const std::string& name, float xpos, float ypos, bool enabled) {
    SpriteStore& store = SpriteContext::Current().Sprites;
    // Both lookups come before the first write, so an unknown name or a sprite number outside the
    // store returns false with the record untouched.
    const SpriteDefinition* definition = store.Definition(FindSpriteDefinition(store, name));
    SpriteRecord* record = store.Record(sprite);
    if (definition == nullptr || record == nullptr) return false;

    record->X = xpos;
    record->Y = ypos;
    // The record is on while ResetSpriteRecord runs, whatever `enabled` asks for; the last step
    // switches it off again.
    record->Enabled = 1;
    record->Texture = definition->Texture;
    record->SrcX = definition->SrcX;
    record->SrcY = definition->SrcY;
    record->Width = definition->Width;
    record->Height = definition->Height;
    record->OriginTopLeft = definition->OriginTopLeft;
    record->XFrame = 0;
    record->YFrame = 0;
    ResetSpriteRecord(store, sprite);

    // Written after the reset, so the definition's collision shape has the last word over anything
    // the reset leaves in these fields.
    record->IsCircle = !definition->CollideAsBox;
    record->CollideXOffset = definition->CollideXOffset;
    record->CollideYOffset = definition->CollideYOffset;
    record->CollideWidth = static_cast<float>(definition->CollideWidth);
    record->CollideHeight = static_cast<float>(definition->CollideHeight);
    record->CollideRadius = static_cast<float>(definition->CollideRadius);
    if (!enabled) record->Enabled = 0;
    return true;
}

void SpriteDefine::Add(const std::string& name, std::int32_t texture, std::int32_t srcX, std::int32_t srcY,
                       std::int32_t width, std::int32_t height, bool originTopLeft, bool collideAsBox,
                       float collideXOffset, float collideYOffset, float collideWidth, float collideHeight,
                       float collideRadius) {
    SpriteDefinition definition;
    definition.Name = name;
    definition.Texture = texture;
    definition.SrcX = srcX;
    definition.SrcY = srcY;
    definition.Width = width;
    definition.Height = height;
    definition.OriginTopLeft = originTopLeft;
    definition.CollideAsBox = collideAsBox;
    definition.CollideXOffset = collideXOffset;
    definition.CollideYOffset = collideYOffset;
    // With a width of 32, an argument of -1 stores 32, while 0 is a given size and stores 0.
    definition.CollideWidth = IsGiven(collideWidth) ? Round(collideWidth) : width;
    definition.CollideHeight = IsGiven(collideHeight) ? Round(collideHeight) : height;
    if (IsGiven(collideRadius)) {
        definition.CollideRadius = Round(collideRadius);
    } else {
        // Without a radius it is half the collision width, or half the frame width when that is
        // missing too: 20 gives 10. The halving is done in floating point before Round, so a width
        // of 33 reaches it as 16.5.
        definition.CollideRadius = Round(IsGiven(collideWidth) ? collideWidth / 2.0 : width / 2.0);
    }

    // The first definition lands at index 1. Names are not compared here, so adding a name twice
    // leaves two entries.
    std::vector<SpriteDefinition>& table = SpriteContext::Current().Sprites.SpriteDefinitions;
    if (table.empty()) table.emplace_back();  // element 0 is never used
    table.push_back(std::move(definition));
}

}  // namespace pyl
