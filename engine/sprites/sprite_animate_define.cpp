// SpriteAnimateDefine: see pylengine/sprite_animate_define.h; and the animation definition helpers shared
// with SpriteAnimate: the table lookup, the frame texts and the start of a definition on a sprite.
#include "pylengine/sprite_animate_define.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>

#include "core/core_context.h"
#include "core/session_log.h"
#include "pylengine/numeric.h"
#include "sprites/sprite_animation.h"
#include "sprites/sprite_fields.h"

namespace pyl {

using sprite_fields::Store;

namespace {

// Turns the comma-separated frame texts of an animation into a definition in the store's table,
// and puts definitions on sprites. Add has FrameTextFault check the texts, FillAnimation parse
// them into a new definition, and then appends it. The check must come first, because the fill
// indexes the split elements without testing their number. StartAnimation and GetIndex both reach
// the table through FindAnimation, which counts definitions from 1.
constexpr const char* kCountMismatch = "Passed frame total does not match string parameter Length.";
constexpr const char* kTooFew = "Frame total < 1.";
// The limit in this text is written out while the test uses kAnimationFrameSlots, so the two have
// to be changed together.
constexpr const char* kTooMany = "Frame total > 64.";

// Sizes are compared first because std::equal reads as many characters from b as a has. The casts
// are needed because std::tolower is undefined for negative char values.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Returns null for 0, for negatives and for numbers past either the count or the vector's end. The
// pointer goes into the vector, so it must not be kept while the table is resized.
const AnimationDefinition* FindAnimation(const SpriteStore& store, std::int32_t index) {
    if (index < 1 || index > store.AnimationCount) return nullptr;
    if (static_cast<std::size_t>(index) >= store.AnimationDefinitions.size()) return nullptr;
    return &store.AnimationDefinitions[static_cast<std::size_t>(index)];
}

// Parses the number at the front of the text and ignores what follows: "12abc" gives 12, and "1e3"
// gives 1 because the scan stops at the letter.
std::int32_t LeadingWholeNumber(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    // std::from_chars does not accept a leading plus, so it is skipped before the start is noted.
    if (pos < text.size() && text[pos] == '+') ++pos;
    const std::size_t start = pos;
    if (pos < text.size() && text[pos] == '-') ++pos;
    bool anyDigit = false;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) != 0) {
        ++pos;
        anyDigit = true;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) != 0) {
            ++pos;
            anyDigit = true;
        }
    }
    // Texts such as "", "-" or "." hold no digit and count as 0.
    if (!anyDigit) return 0;
    double number = 0.0;
    const auto result = std::from_chars(text.data() + start, text.data() + pos, number);
    // A number outside the range of a double also gives 0.
    return result.ec == std::errc() ? Round(number) : 0;
}

// Empty elements are kept: "1,,2" gives three and "1," gives two, while an empty text gives none.
// The views point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> elements;
    if (text.empty()) return elements;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        elements.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return elements;
        start = comma + 1;
    }
}

const char* FrameTextFault(std::int32_t animLength, std::string_view frameParameters,
                           std::string_view textureParameters) {
    // n may be a fraction: an odd number of frame elements never matches a whole frame count.
    const double frames = static_cast<double>(SplitAtCommas(frameParameters).size()) / 2.0;
    const double textures = static_cast<double>(SplitAtCommas(textureParameters).size());
    // Checked before the limits, so a length of 0 with two empty texts matches here and is refused
    // as too few. A length of 2 fits "1,1,2,1" with "5,5"; five frame elements make 2.5 and match
    // no length.
    if (animLength != frames || animLength != textures) return kCountMismatch;
    if (frames < 1.0 || textures < 1.0) return kTooFew;
    if (frames > kAnimationFrameSlots || textures > kAnimationFrameSlots) return kTooMany;
    return nullptr;
}

void FillAnimation(AnimationDefinition& definition, std::int32_t srcX, std::int32_t srcY, std::int32_t frameWidth,
                   std::int32_t frameHeight, std::int32_t animLength, std::string_view frameParameters,
                   std::string_view textureParameters, bool reverse) {
    const std::vector<std::string_view> cells = SplitAtCommas(frameParameters);
    const std::vector<std::string_view> textures = SplitAtCommas(textureParameters);
    definition.SrcX = srcX;
    definition.SrcY = srcY;
    definition.FrameWidth = frameWidth;
    definition.FrameHeight = frameHeight;
    definition.FrameCount = animLength;
    for (std::int32_t k = 0; k < animLength; ++k) {
        // Frames are stored from slot 1. With three frames, the elements go to slots 1, 2, 3, or
        // to 3, 2, 1 when reversed.
        const auto f = static_cast<std::size_t>(reverse ? animLength - k : k + 1);
        const auto element = static_cast<std::size_t>(k);
        definition.XFrame[f] = LeadingWholeNumber(cells[2 * element]);
        definition.YFrame[f] = LeadingWholeNumber(cells[2 * element + 1]);
        definition.Texture[f] = LeadingWholeNumber(textures[element]);
    }
}

// Index, speed, position and mode are set even if the definition does not exist; the sprite then
// keeps its present grid and frame.
void StartAnimation(const SpriteStore& store, SpriteRecord& r, std::int32_t index, float speed, std::int32_t mode) {
    r.AnimIndex = index;
    r.AnimSpeed = speed;
    r.AnimPosition = 1.0F;
    r.AnimMode = mode;
    const AnimationDefinition* definition = FindAnimation(store, index);
    if (definition == nullptr) return;
    r.SrcX = definition->SrcX;
    r.SrcY = definition->SrcY;
    r.Width = definition->FrameWidth;
    r.Height = definition->FrameHeight;
    r.Texture = definition->Texture[1];
    r.XFrame = definition->XFrame[1];
    r.YFrame = definition->YFrame[1];
}

bool SpriteAnimateDefine::Add(const std::string& name, std::int32_t srcX, std::int32_t srcY, std::int32_t frameWidth,
                              std::int32_t frameHeight, std::int32_t animLength, const std::string& frameParameters,
                              const std::string& textureParameters, bool reverse) {
    const char* fault = FrameTextFault(animLength, frameParameters, textureParameters);
    if (fault != nullptr) {
        const SessionLog log(CoreContext::Current());
        log.Write(kLogSeparator);
        // Compares pointers, not text, which works because FrameTextFault returns this same
        // constant.
        log.Write(fault == kCountMismatch ? "Error. (AnimateDefine Add)" : "Error. (AnimateDefine.Add)");
        log.Write(fault);
        return false;
    }
    SpriteStore& store = Store();
    AnimationDefinition definition;
    definition.Name = name;
    FillAnimation(definition, srcX, srcY, frameWidth, frameHeight, animLength, frameParameters, textureParameters,
                  reverse);
    // Brings the table to exactly the counted entries so that the new one lands at count + 1: with
    // a count of 3 the size becomes 4, the definition gets index 4 and the count becomes 4.
    store.AnimationDefinitions.resize(static_cast<std::size_t>(store.AnimationCount) + 1);
    store.AnimationDefinitions.push_back(std::move(definition));
    ++store.AnimationCount;
    return true;
}

// Searches upwards, so of several definitions with the same name the lowest index is returned. 0
// means not found, and FindAnimation treats it as no definition.
std::int32_t SpriteAnimateDefine::GetIndex(const std::string& name) const {
    const SpriteStore& store = Store();
    for (std::int32_t i = 1; i <= store.AnimationCount; ++i) {
        const AnimationDefinition* definition = FindAnimation(store, i);
        if (definition != nullptr && SameNameIgnoringCase(definition->Name, name)) return i;
    }
    return 0;
}

}  // namespace pyl
