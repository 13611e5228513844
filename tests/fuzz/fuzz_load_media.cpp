// Fuzz target of the engine's media loading from a media list: any bytes (up to 4 KiB, naming at most five
// files) are written as the list and loaded by a headless engine whose media folder holds a picture, a map,
// an animation file, a spline file and a font description. The same text is walked here with the list's
// field reader to tell whether it holds every field the loader asks for. A list that ends early gives false
// and the "Error: (LoadMedia)" block naming the list; a whole list gives no block, at most one
// "Error: LoadMedia --> " line per named entry, and true exactly when none failed (the log is looked at only
// when no name holds a line end, which would split its line).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "pylengine/map.h"
#include "pylengine/pylengine.h"
#include "pylplatform/gfx/direct3d.h"
#include "pylplatform/gfx/image_save.h"
#include "pylplatform/system/files.h"
#include "session/media_list.h"

namespace {

namespace gfx = plat::gfx;

// Lists naming more files are passed over: every file that fails to load costs several log writes, and the
// walk over the fields is the same for any number of names.
constexpr std::int32_t kMostNamed = 5;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool WriteFile(const std::string& path, std::string_view text) {
    plat::File file = plat::File::CreateTruncate(path);
    return file.IsOpen() && file.WriteAt(0, text.data(), text.size()) && file.Close();
}

// How far the list reads: whether it holds every field the loader asks for, and how many of its entries
// name a file (a placeholder names none).
struct ListShape {
    bool Whole = false;
    std::int32_t Named = 0;
    bool OneLineNames = true;  // no name holds a line end (a quoted one may), so each log line is one line
};

ListShape Walk(std::string_view text) {
    pyl::MediaListReader reader(text);
    std::string field;
    ListShape shape;
    // A field holding a NUL byte names no file: the list is damaged there, as if it ended.
    const auto read = [&] {
        if (!reader.ReadField(field) || field.find('\0') != std::string::npos) return false;
        shape.OneLineNames = shape.OneLineNames && field.find_first_of("\r\n") == std::string::npos;
        return true;
    };
    const auto names = [&](std::int32_t count) {
        for (std::int32_t i = 1; i <= count; ++i) {
            if (!read()) return false;
            ++shape.Named;
        }
        return true;
    };
    std::int32_t count = 0;
    if (!reader.ReadWhole(field, count) || !names(count)) return shape;
    if (!reader.ReadWhole(field, count) || !names(count)) return shape;
    for (const char* placeholder : {"MAPFILE", "MUSICFILE", "ANIMATIONFILE", "SPLINEFILE", "FONTFILE"}) {
        if (!read()) return shape;
        if (!pyl::IsPlaceholder(field, placeholder)) ++shape.Named;
    }
    if (!pyl::IsPlaceholder(field, "FONTFILE")) {
        for (int number = 0; number < 4; ++number) {
            if (!reader.ReadWhole(field, count)) return shape;
        }
    }
    shape.Whole = true;
    return shape;
}

// The log's lines without their CR LF and without the date and time a dated line starts with.
std::vector<std::string> LogLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line.starts_with("-") ? line : line.substr(std::min<std::size_t>(line.size(), 20)));
    }
    return lines;
}

pyl::PylarnEngine& Engine(const std::string& media) {
    static pyl::PylarnEngine engine;
    static const bool ready = [&] {
        setenv("PYL_HEADLESS", "1", 0);  // the display opens without a window, as in the tests
        engine.Path(media);
        engine.Initialize();
        engine.LogState(true);
        engine.Device().ScreenWidth(1024);
        engine.Device().ScreenHeight(768);
        engine.Device().ColorBitDepth(16);
        engine.Device().ShowLogo(false);
        // Should the display not open, pictures fail to load and are logged as failed entries: still checked.
        static_cast<void>(engine.InitDevice());

        const auto surface = gfx::Surface::Create(2, 2, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
        pyl::Map map;
        map.Init(40, 40, 3, 2, 256, 128, 4, 3, 0);
        return gfx::SaveSurfaceToFile(media + "/a.bmp", gfx::kImageFileBmp, *surface) == gfx::kOk &&
               map.SaveMap(media + "/room.map") && WriteFile(media + "/anim.txt", "1\n0,0,8,8,1,0,0,1\n") &&
               WriteFile(media + "/path.txt", "1\n1,2,3,4,5,6,7,8\n") && WriteFile(media + "/font.txt", "16,1,1,0,8");
    }();
    Check(ready);
    return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    static const plat::WorkFolder folder;
    Check(folder.IsValid());
    const std::string media = folder.Path();
    pyl::PylarnEngine& engine = Engine(media);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ListShape shape = Walk(text);
    if (shape.Named > kMostNamed) return 0;
    Check(WriteFile(media + "/list.txt", text));
    std::remove((media + "/data.log").c_str());
    const bool loaded = engine.LoadMedia("list.txt");

    Check(shape.Whole || !loaded);
    if (!shape.OneLineNames) return 0;
    std::int32_t failedEntries = 0;
    bool block = false;
    for (const std::string& line : LogLines(media + "/data.log")) {
        if (line.starts_with("Error: LoadMedia --> ")) ++failedEntries;
        if (line == "Error: (LoadMedia)") block = true;
        if (line.starts_with("MediaFile=")) Check(line == "MediaFile=list.txt");
    }
    if (!shape.Whole) {
        Check(block);
    } else {
        Check(!block);
        Check(failedEntries <= shape.Named);
        Check(loaded == (failedEntries == 0));
    }
    return 0;
}
