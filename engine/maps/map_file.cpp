// Map files: writing the map form and the editor form, and reading either back into a new map.
//
// Both forms are text with CR LF line ends. A number line holds a sign position (a blank or "-"), the
// digits and one blank; a value row holds bare numbers joined by commas. The reader takes the file as a
// run of fields rather than lines: a text field runs from its first non-blank character to the next
// comma or line end, a number field ends at a blank, a comma or a line end, so values may be spread over
// the lines in any way.
#include "pylengine/map_file.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/helpers.h"
#include "core/version.h"
#include "maps/map_internal.h"
#include "pylengine/map.h"
#include "pylplatform/system/files.h"
#include "render/render_context.h"
#include "render/texture_table.h"

namespace pyl {

namespace {

using map_file::kEditorEngineTitle;
using map_file::kEditorTitle;
using map_file::kFormatNumber;
using map_file::kLineEnd;
using map_file::kMakerAddress;
using map_file::kMapEngineTitle;
using map_file::kMapTitle;
using map_file::kReservedLine;
using map_file::kReservedLineCount;
// The engine version on the version line.
constexpr std::int32_t kVersionNumbers[] = {kVersionMajor, kVersionMinor, kVersionRevision};
// A map file larger than this is not read.
constexpr std::int64_t kMaxMapFileBytes = std::int64_t{256} << 20;

// ---- writing ----

void AppendLine(std::string& out, std::string_view text) {
    out += text;
    out += kLineEnd;
}

// A number with its sign position and a trailing blank: " 1024 ", "-5 ".
void AppendNumberField(std::string& out, std::int64_t value) {
    out += value < 0 ? '-' : ' ';
    out += std::to_string(value < 0 ? -value : value);
    out += ' ';
}

void AppendNumberLine(std::string& out, std::int32_t value) {
    AppendNumberField(out, value);
    out += kLineEnd;
}

void AppendVersionLine(std::string& out) {
    for (const std::int32_t number : kVersionNumbers) AppendNumberField(out, number);
    out += kLineEnd;
}

// One value row per row of the plane: the numbers of columns 0..MapWidth - 1 joined by commas.
template <class ValueAt>
void AppendValueRows(std::string& out, const MapState& map, ValueAt valueAt) {
    for (std::int32_t y = 0; y < map.MapHeight; ++y) {
        for (std::int32_t x = 0; x < map.MapWidth; ++x) {
            if (x > 0) out += ',';
            out += std::to_string(valueAt(x, y));
        }
        out += kLineEnd;
    }
}

void AppendBufferRows(std::string& out, const MapState& map) {
    for (std::int32_t b = 1; b <= map.HowManyBufferIndexes; ++b) {
        AppendValueRows(out, map, [&](std::int32_t x, std::int32_t y) { return *map.BufferValue(b, x, y); });
    }
}

void AppendReservedLines(std::string& out) {
    for (int i = 0; i < kReservedLineCount; ++i) AppendLine(out, kReservedLine);
}

// The file path the texture table recorded for a texture slot; empty for a slot it does not have.
std::string RecordedTexturePath(const TextureTable& textures, std::int32_t slot) {
    const TextureSlot* texture = textures.Find(slot);
    return texture != nullptr ? texture->FileName : std::string();
}

// Writes the text to a temporary file beside the destination and renames it over the destination, so
// a failed save leaves the old file as it was.
bool ReplaceFileWith(const std::string& path, const std::string& text) {
    plat::PendingFile file(path);
    return file.IsOpen() && file.Out().WriteAt(0, text.data(), text.size()) && file.Commit();
}

// ---- reading ----

class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    std::size_t Remaining() const { return text_.size() - pos_; }

    // A text field, its trailing blanks dropped. False at the end of the file.
    bool ReadText(std::string& field) {
        SkipBlanks();
        if (pos_ >= text_.size()) return false;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsFieldEnd(text_[pos_])) ++pos_;
        std::size_t end = pos_;
        while (end > start && IsBlank(text_[end - 1])) --end;
        field.assign(text_.substr(start, end - start));
        SkipDelimiter();
        return true;
    }

    // A whole number: optional "-", one or more digits, then a blank, a comma, a line end or the end of
    // the file. Blank lines before it are passed over. False for anything else or a value beyond 32 bits.
    bool ReadNumber(std::int32_t& value) {
        while (pos_ < text_.size() && (IsBlank(text_[pos_]) || IsLineEnd(text_[pos_]))) ++pos_;
        const bool negative = pos_ < text_.size() && text_[pos_] == '-';
        if (negative) ++pos_;
        std::int64_t magnitude = 0;
        const std::size_t digitsStart = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            magnitude = magnitude * 10 + (text_[pos_] - '0');
            if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return false;
            ++pos_;
        }
        if (pos_ == digitsStart) return false;
        if (pos_ < text_.size() && !IsBlank(text_[pos_]) && !IsFieldEnd(text_[pos_])) return false;
        const std::int64_t signedValue = negative ? -magnitude : magnitude;
        if (signedValue > std::numeric_limits<std::int32_t>::max()) return false;
        value = static_cast<std::int32_t>(signedValue);
        SkipDelimiter();
        return true;
    }

    bool SkipTextFields(int count) {
        std::string ignored;
        for (int i = 0; i < count; ++i) {
            if (!ReadText(ignored)) return false;
        }
        return true;
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
    static bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
    static bool IsFieldEnd(char c) { return c == ',' || IsLineEnd(c); }

    void SkipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    }

    // After a field: blanks, then one comma or one line end (CR LF, CR or LF).
    void SkipDelimiter() {
        SkipBlanks();
        if (pos_ >= text_.size()) return;
        if (text_[pos_] == ',') {
            ++pos_;
        } else if (text_[pos_] == '\r') {
            ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        } else if (text_[pos_] == '\n') {
            ++pos_;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

template <class Target>
bool ReadPlane(FieldReader& reader, MapState& map, Target target) {
    for (std::int32_t y = 0; y < map.MapHeight; ++y) {
        for (std::int32_t x = 0; x < map.MapWidth; ++x) {
            if (!reader.ReadNumber(target(x, y))) return false;
        }
    }
    return true;
}

// Reads a whole map file into `map`, its draw area filling the display `device`; false, with `map` in an
// unspecified state, when anything is missing or out of bounds.
bool ReadMapFile(const std::string& path, const DeviceSettings& device, MapState& map) {
    std::string text;
    if (!ReadWholeFile(path, kMaxMapFileBytes, text)) return false;
    FieldReader reader(text);

    // The titles and the address are not checked, except that the editor's title selects its layout.
    std::string title;
    std::int32_t ignoredNumber = 0;
    if (!reader.ReadText(title) || !reader.SkipTextFields(2)) return false;
    const bool editorForm = title == kEditorTitle;
    for (int i = 0; i < 3; ++i) {
        if (!reader.ReadNumber(ignoredNumber)) return false;
    }
    if (!editorForm && !reader.SkipTextFields(1)) return false;

    // The header; the display size it was saved on has no effect.
    MapLayout layout;
    const bool headerRead = reader.ReadNumber(ignoredNumber) && reader.ReadNumber(ignoredNumber) &&
                            reader.ReadNumber(layout.HowManyBufferIndexes) &&
                            (editorForm || reader.ReadNumber(layout.HowManyLayers)) &&
                            reader.ReadNumber(layout.TileWidth) && reader.ReadNumber(layout.TileHeight) &&
                            reader.ReadNumber(layout.MapWidth) && reader.ReadNumber(layout.MapHeight) &&
                            reader.ReadNumber(layout.MapTexturesWidth) && reader.ReadNumber(layout.MapTexturesHeight) &&
                            reader.ReadNumber(layout.SourceTilesAcross) && reader.ReadNumber(layout.SourceTilesDown) &&
                            reader.ReadNumber(layout.HowManyMapTextures);
    if (!headerRead || !IsLayoutSane(layout)) return false;
    // Every value takes at least two characters (a digit and what ends it), so a file too short for the
    // values its header announces is refused before anything is allocated for them.
    const std::int64_t planes =
        EffectiveBufferCount(layout.HowManyBufferIndexes) + (editorForm ? 0 : layout.HowManyLayers);
    const std::int64_t values = planes * layout.MapWidth * layout.MapHeight;
    if (static_cast<std::int64_t>(reader.Remaining()) < 2 * values) return false;

    std::vector<std::string> textureNames(static_cast<std::size_t>(layout.HowManyMapTextures));
    for (std::string& name : textureNames) {
        if (!reader.ReadText(name)) return false;
        name = plat::NativePath(name);
    }

    map = NewMapState(layout, device.ScreenWidth, device.ScreenHeight);
    map.TextureNames = std::move(textureNames);
    if (!editorForm && !reader.SkipTextFields(kReservedLineCount)) return false;
    for (std::int32_t b = 1; b <= map.HowManyBufferIndexes; ++b) {
        if (!ReadPlane(reader, map,
                       [&](std::int32_t x, std::int32_t y) -> std::int32_t& { return *map.BufferValue(b, x, y); })) {
            return false;
        }
    }
    if (editorForm) return true;
    for (std::int32_t layer = 1; layer <= map.HowManyLayers; ++layer) {
        if (!ReadPlane(reader, map,
                       [&](std::int32_t x, std::int32_t y) -> std::int32_t& { return map.Cell(layer, x, y)->Value; })) {
            return false;
        }
    }
    return reader.SkipTextFields(kReservedLineCount);
}

}  // namespace

bool Map::SaveMap(const std::string& fullFilePath) const {
    try {
        const MapState& map = MapContext::Current().Map;
        const RenderContext& render = RenderContext::Current();
        if (!map.MapInitialised) return false;
        std::string out;
        AppendLine(out, kMapTitle);
        AppendLine(out, kMapEngineTitle);
        AppendLine(out, kMakerAddress);
        AppendVersionLine(out);
        AppendLine(out, kFormatNumber);
        const DeviceSettings& device = render.Device;
        for (const std::int32_t value :
             {device.ScreenWidth, device.ScreenHeight, map.HowManyBufferIndexes, map.HowManyLayers, map.TileWidth,
              map.TileHeight, map.MapWidth, map.MapHeight, map.MapTexturesWidth, map.MapTexturesHeight,
              map.SourceTilesAcross, map.SourceTilesDown, map.HowManyMapTextures}) {
            AppendNumberLine(out, value);
        }
        for (std::int32_t slot = 1; slot <= map.HowManyMapTextures; ++slot) {
            AppendLine(out, GetFileNameOnly(RecordedTexturePath(render.Textures, slot)));
        }
        AppendReservedLines(out);
        AppendBufferRows(out, map);
        for (std::int32_t layer = 1; layer <= map.HowManyLayers; ++layer) {
            // The stored number, also of a vanishing tile.
            AppendValueRows(out, map, [&](std::int32_t x, std::int32_t y) { return map.Cell(layer, x, y)->Value; });
        }
        AppendReservedLines(out);
        return ReplaceFileWith(fullFilePath, out);
    } catch (const std::exception&) {
        return false;
    }
}

bool Map::SaveBufferAsMapFile(const std::string& fullFilePath, std::int32_t /*howManyMapTextures*/) const {
    try {
        const MapState& map = MapContext::Current().Map;
        const RenderContext& render = RenderContext::Current();
        if (!map.MapInitialised) return false;
        std::string out;
        AppendLine(out, kEditorTitle);
        AppendLine(out, kEditorEngineTitle);
        AppendLine(out, kMakerAddress);
        AppendVersionLine(out);
        const DeviceSettings& device = render.Device;
        for (const std::int32_t value :
             {device.ScreenWidth, device.ScreenHeight, map.HowManyBufferIndexes, map.TileWidth, map.TileHeight,
              map.MapWidth, map.MapHeight, map.MapTexturesWidth, map.MapTexturesHeight, map.SourceTilesAcross,
              map.SourceTilesDown, map.HowManyMapTextures}) {
            AppendNumberLine(out, value);
        }
        for (std::int32_t slot = 1; slot <= map.HowManyMapTextures; ++slot) {
            AppendLine(out, RecordedTexturePath(render.Textures, slot));
        }
        AppendBufferRows(out, map);
        return ReplaceFileWith(fullFilePath, out);
    } catch (const std::exception&) {
        return false;
    }
}

bool Map::LoadMap(const std::string& fullFilePath) {
    try {
        MapState loaded;
        if (!ReadMapFile(fullFilePath, RenderContext::Current().Device, loaded)) return false;
        MapContext::Current().Map = std::move(loaded);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace pyl
