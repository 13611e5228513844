// PylarnEngine::LoadMedia: walks a media list field by field and hands each entry to the loader of its
// class, logging each entry that fails and going on; a list that cannot be read to the field needed ends
// with the "Error: (LoadMedia)" block.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "core/core_context.h"
#include "core/helpers.h"
#include "core/session_log.h"
#include "pylengine/pylengine.h"
#include "pylplatform/system/files.h"
#include "session/media_list.h"

namespace pyl {

namespace {

// A media list larger than this is not read.
constexpr std::int64_t kMaxMediaListBytes = std::int64_t{1} << 20;

// Raised when the list cannot be read to the field needed.
struct ListEnded {};

// The reader of one list, which remembers the last name read for the error block.
class MediaList {
public:
    explicit MediaList(std::string_view text) : reader_(text) {}

    const std::string& LastName() const { return lastName_; }

    std::string Name() {
        std::string field;
        if (!reader_.ReadField(field)) throw ListEnded{};
        // A NUL byte can end no file name: such a field is a damaged list, not a shorter name.
        const std::size_t nul = field.find('\0');
        lastName_ = field.substr(0, nul);
        if (nul != std::string::npos) throw ListEnded{};
        return field;
    }
    std::int32_t Whole() {
        std::string field;
        std::int32_t value = 0;
        if (!reader_.ReadWhole(field, value)) throw ListEnded{};
        return value;
    }

private:
    MediaListReader reader_;
    std::string lastName_;
};

}  // namespace

bool PylarnEngine::LoadMedia(std::string_view fileNameOnly) {
    const CoreContext& core = CoreContext::Current();
    const std::string& path = core.Settings.Path;
    const SessionLog log(core);
    bool result = true;
    const auto failed = [&](std::string_view kind, const std::string& name) {
        log.Write("Error: LoadMedia --> " + std::string(kind) + "=" + name);
        result = false;
    };
    std::string text;
    MediaList list{std::string_view{}};
    try {
        if (!ReadWholeFile(path + std::string(fileNameOnly), kMaxMediaListBytes, text)) throw ListEnded{};
        list = MediaList(text);

        const std::int32_t textureCount = list.Whole();
        if (textureCount > 0) static_cast<void>(Texture().Flush());
        for (std::int32_t i = 1; i <= textureCount; ++i) {
            const std::string name = list.Name();
            if (!Texture().Load(i, name, -1, false, 0)) failed("Texture", name);
        }
        const std::int32_t soundCount = list.Whole();
        for (std::int32_t i = 1; i <= soundCount; ++i) {
            const std::string name = list.Name();
            if (!Sound().Load(i, name)) failed("Sound", name);
        }
        const std::string map = list.Name();
        if (!IsPlaceholder(map, "MAPFILE") && !Map().LoadMap(path + map)) failed("Map", map);
        const std::string music = list.Name();
        if (!IsPlaceholder(music, "MUSICFILE") && !Music().Load(music, false)) failed("Music", music);
        const std::string animation = list.Name();
        if (!IsPlaceholder(animation, "ANIMATIONFILE") && !SpriteAnimate().FileInit(animation, 0.0F)) {
            failed("Sprite Animation File", animation);
        }
        const std::string spline = list.Name();
        if (!IsPlaceholder(spline, "SPLINEFILE") && !SpriteEngine().SplineLoad(spline)) {
            failed("SpriteEngine Spline File", spline);
        }
        const std::string font = list.Name();
        if (!IsPlaceholder(font, "FONTFILE")) {
            const std::int32_t fontIndex = list.Whole();
            const std::int32_t textureIndex = list.Whole();
            const std::int32_t xOffset = list.Whole();
            const std::int32_t yOffset = list.Whole();
            if (!Font().Init(fontIndex, font, textureIndex, static_cast<float>(xOffset), static_cast<float>(yOffset))) {
                failed("Font File", font);
            }
        }
        return result;
    } catch (const ListEnded&) {
    } catch (const std::exception&) {
    }
    log.Write(kLogSeparator);
    log.Write(ErrorHeading("LoadMedia"));
    log.Write("Path=" + path);
    log.Write("MediaFile=" + std::string(fileNameOnly));
    log.Write("Filename=" + list.LastName());
    return false;
}

}  // namespace pyl
