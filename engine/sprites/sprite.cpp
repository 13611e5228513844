// Sprite: sizing the store, starting, switching and copying sprites, identifiers, hit points and data
// slots.
#include "pylengine/sprite.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/core_context.h"
#include "core/engine_error.h"
#include "core/session_log.h"
#include "sprites/sprite_fields.h"
#include "sprites/sprite_store.h"

namespace pyl {

using sprite_fields::Read;
using sprite_fields::Store;
using sprite_fields::Write;

namespace {

// Keeps the sprite store and gives access to it by sprite number. Init replaces all of the store's
// arrays together and then has ResetZorder number the layers. After that the other members look a
// sprite up and change its record or data record in place. Numbers start at 1, so each array has
// one element more than the sprite total. Members that fetch a record themselves do nothing, or
// return a default, when the lookup gives null.
constexpr std::int32_t kErrInvalidCall = 5;

// Slots are numbered from 1 and the id is used directly as the array index, so this test must pass
// before Data or DataString is indexed.
bool IsDataSlot(std::int32_t id) {
    return id >= 1 && id <= kDataSlots;
}

}  // namespace

// A total above the limit and a failed allocation both end in the catch block, which logs them and
// does not rethrow. The caller gets no sign of the failure, and the previous store stays in use.
void Sprite::Init(std::int32_t spriteTotal) {
    try {
        if (spriteTotal > kMaxSpriteTotal) {
            throw EngineError("pylengine", kErrInvalidCall,
                              "A store of " + std::to_string(spriteTotal) + " sprites is more than the " +
                                  std::to_string(kMaxSpriteTotal) + " it can hold.");
        }
        // The new arrays are made first: the store changes only once all of them exist.
        const std::int32_t total = std::max(spriteTotal, 0);
        // Init(3) makes four elements, 0 to 3, with sprites in 1 to 3. A negative total counts as
        // 0 and leaves element 0 alone.
        const auto size = static_cast<std::size_t>(total) + 1;
        std::vector<SpriteRecord> records(size);
        std::vector<SpriteDataRecord> dataRecords(size);
        std::vector<std::int32_t> drawOrder(size, 0);
        // Two elements match the AnimationCount of 1 set below: the unused entry 0 and a blank
        // definition 1. Definitions added before this call are dropped.
        std::vector<AnimationDefinition> animations(2);
        SpriteStore& store = Store();
        // Swapping vectors does not allocate, so the store cannot end up half replaced. The old
        // arrays are freed when the try block ends, which leaves earlier pointers to records
        // dangling.
        store.SpriteRecords.swap(records);
        store.SpriteDataRecords.swap(dataRecords);
        store.DrawOrderList.swap(drawOrder);
        store.AnimationDefinitions.swap(animations);
        store.AnimationCount = 1;
        store.SpriteTotal = total;
        // Must follow the swaps, as it works on the total and the arrays now in the store.
        ResetZorder();
    } catch (...) {
        SessionLog(CoreContext::Current()).WriteErrorBlock(ErrorHeading("Sprite.Init"), {}, CurrentErrorDetails());
    }
}

// The draw order list runs opposite to Zorder: with three sprites, Zorder becomes 1, 2, 3 and list
// entries 1 to 3 hold 3, 2, 1.
void Sprite::ResetZorder() {
    SpriteStore& store = Store();
    const std::int32_t total = store.SpriteTotal;
    for (std::int32_t i = 1; i <= total; ++i) {
        store.SpriteRecords[static_cast<std::size_t>(i)].Zorder = i;
        store.DrawOrderList[static_cast<std::size_t>(total - i + 1)] = i;
    }
}

void Sprite::Activate(std::int32_t sprite, float xpos, float ypos, std::int32_t texture, std::int32_t srcX,
                      std::int32_t srcY, std::int32_t xFrame, std::int32_t yFrame, std::int32_t frameWidth,
                      std::int32_t frameHeight, bool originTopLeft, bool enabled) {
    SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return;
    record->X = xpos;
    record->Y = ypos;
    record->Texture = texture;
    record->SrcX = srcX;
    record->SrcY = srcY;
    record->XFrame = xFrame;
    record->YFrame = yFrame;
    record->Width = frameWidth;
    record->Height = frameHeight;
    record->Enabled = enabled ? 1 : 0;
    record->OriginTopLeft = originTopLeft;
    // Comes last, so the reset meets a record that already holds the new placement and frame.
    ResetSpriteRecord(Store(), sprite);
}

// Position, frame and animation fields stay as they are, so setting Enabled again resumes with
// them.
void Sprite::TurnOff(std::int32_t sprite, bool clearEngineDelay, bool turnOffParticle) {
    SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return;
    record->Enabled = 0;
    if (clearEngineDelay) record->Delay = 0;
    if (turnOffParticle) record->ParticleStyle = 0.0F;
}

void Sprite::TurnOffAll(bool clearEngineDelay, bool turnOffParticle) {
    const std::int32_t total = Store().SpriteTotal;
    for (std::int32_t i = 1; i <= total; ++i) TurnOff(i, clearEngineDelay, turnOffParticle);
}

// The flag is stored as an integer: anything but 0 reads as on, and the setter stores 1 or 0.
bool Sprite::Enabled(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Enabled) != 0;
}

void Sprite::Enabled(std::int32_t sprite, bool value) {
    Write(sprite, &SpriteRecord::Enabled, value ? 1 : 0);
}

// Both ends of the range are included and clipped to the store: with 10 sprites, Copy(3, 0, 20)
// overwrites 1 to 10 except 3. An end below the start copies nothing.
void Sprite::Copy(std::int32_t copyFrom, std::int32_t copyStart, std::int32_t copyEnd) {
    SpriteStore& store = Store();
    if (!store.IsSprite(copyFrom)) return;
    const std::int32_t first = std::max(copyStart, 1);
    const std::int32_t last = std::min(copyEnd, store.SpriteTotal);
    const auto from = static_cast<std::size_t>(copyFrom);
    for (std::int32_t i = first; i <= last; ++i) {
        if (i == copyFrom) continue;
        // The whole record is assigned, so position, identifiers and hit points become those of
        // the source too.
        store.SpriteRecords[static_cast<std::size_t>(i)] = store.SpriteRecords[from];
        store.SpriteDataRecords[static_cast<std::size_t>(i)] = store.SpriteDataRecords[from];
    }
}

void Sprite::SetRenderState(std::int32_t sprite, std::int32_t sourceMode, std::int32_t destinationMode) {
    SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return;
    record->SourceMode = sourceMode;
    record->DestinationMode = destinationMode;
}

std::int32_t Sprite::ID1(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::ID1);
}

void Sprite::ID1(std::int32_t sprite, std::int32_t value) {
    Write(sprite, &SpriteRecord::ID1, value);
}

std::int32_t Sprite::ID2(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::ID2);
}

void Sprite::ID2(std::int32_t sprite, std::int32_t value) {
    Write(sprite, &SpriteRecord::ID2, value);
}

std::int32_t Sprite::Hits(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Hits);
}

void Sprite::Hits(std::int32_t sprite, std::int32_t value) {
    Write(sprite, &SpriteRecord::Hits, value);
}

// Returns true when no hits are left, also if none were left before. With 3 hits, taking 2 leaves
// 1 and returns false; taking 2 more leaves -1 and returns true. A negative amount adds hits.
bool Sprite::HitsDecrement(std::int32_t sprite, std::int32_t amount) {
    SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return false;
    // The count stops at the ends of the 32-bit range instead of overflowing.
    const std::int64_t hits = static_cast<std::int64_t>(record->Hits) - amount;
    // The template argument is spelled out because the limits are 32-bit and the difference is
    // 64-bit, so the type could not be deduced.
    record->Hits = static_cast<std::int32_t>(std::clamp<std::int64_t>(hits, std::numeric_limits<std::int32_t>::min(),
                                                                      std::numeric_limits<std::int32_t>::max()));
    return record->Hits < 1;
}

// A missing sprite or slot reads as 0, which a caller cannot tell from a stored 0.
float Sprite::Data(std::int32_t sprite, std::int32_t id) const {
    const SpriteDataRecord* data = Store().DataRecord(sprite);
    return data != nullptr && IsDataSlot(id) ? data->Data[static_cast<std::size_t>(id)] : 0.0F;
}

void Sprite::Data(std::int32_t sprite, std::int32_t id, float value) {
    SpriteDataRecord* data = Store().DataRecord(sprite);
    if (data != nullptr && IsDataSlot(id)) data->Data[static_cast<std::size_t>(id)] = value;
}

std::string Sprite::DataString(std::int32_t sprite, std::int32_t id) const {
    const SpriteDataRecord* data = Store().DataRecord(sprite);
    return data != nullptr && IsDataSlot(id) ? data->DataString[static_cast<std::size_t>(id)] : std::string();
}

void Sprite::DataString(std::int32_t sprite, std::int32_t id, const std::string& value) {
    SpriteDataRecord* data = Store().DataRecord(sprite);
    if (data != nullptr && IsDataSlot(id)) data->DataString[static_cast<std::size_t>(id)] = value;
}

}  // namespace pyl
