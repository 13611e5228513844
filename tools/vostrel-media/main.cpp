// vostrel-media: makes the game's media into a folder. Pictures (PNG), bitmap fonts (glyph PNG and
// description text), the sound effects (16-bit mono WAV), the music tracks (Ogg Vorbis rendered from the
// score files), the sector maps from their text form, and the five packs with the help page, so that one
// run of this program makes everything the game loads.
//
// Usage: vostrel-media [--seed N] [--preview DIR] [--game-source DIR [--packs DIR]] [OUTPUT_DIR]
//   OUTPUT_DIR        receives every picture as <reference name>.png, every font description as
//                     <reference name>.txt, every sound as sounds/<reference name>.wav and every track as
//                     music/<reference name>.ogg
//   --preview DIR     writes DIR/contact_sheet.png: all pictures and a line of each font on one sheet
//   --seed N          the seed of the random details (noise, cracks, stars); the same seed gives the same
//                     bytes (the sounds and music do not depend on it)
//   --game-source DIR the game's source folder: its maps/*.txt become OUTPUT_DIR/maps/map<N>.map and
//                     .pym, and media/help/ holds the help page
//   --packs DIR       writes the five packs g.dat, m.dat, s.dat, l.dat and f.dat of OUTPUT_DIR's media
//                     and the help page with its pictures (DIR/help/) into DIR
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "audio.h"
#include "help_page.h"
#include "media.h"
#include "pack_table.h"
#include "packs.h"
#include "pylplatform/system/files.h"
#include "sector_maps.h"
#include "shell/key_letters.h"

namespace {

using namespace vostrel_media;

constexpr std::uint64_t kDefaultSeed = 20240531;

struct Options {
    std::uint64_t seed = kDefaultSeed;
    std::string output;
    std::string preview;
    std::string gameSource;
    std::string packs;
};

[[noreturn]] void Usage(std::string_view problem) {
    std::cerr << "vostrel-media: " << problem
              << "\nusage: vostrel-media [--seed N] [--preview DIR] [--game-source DIR [--packs DIR]] "
                 "[OUTPUT_DIR]\n";
    std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--seed" || arg == "--preview" || arg == "--game-source" || arg == "--packs") {
            if (i + 1 >= argc) Usage(std::string(arg) + " needs a value");
            const std::string value = argv[++i];
            if (arg != "--seed") {
                (arg == "--preview" ? options.preview : arg == "--packs" ? options.packs : options.gameSource) = value;
                continue;
            }
            char* end = nullptr;
            options.seed = std::strtoull(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0') Usage("--seed needs a whole number");
        } else if (!arg.empty() && arg[0] == '-') {
            Usage("unknown option " + std::string(arg));
        } else if (options.output.empty()) {
            options.output = arg;
        } else {
            Usage("only one output folder");
        }
    }
    if (options.output.empty() && options.preview.empty()) Usage("nothing to do");
    if (!options.gameSource.empty() && options.output.empty()) Usage("--game-source needs OUTPUT_DIR");
    if (!options.packs.empty() && options.gameSource.empty()) Usage("--packs needs --game-source");
    return options;
}

bool WriteText(const std::string& path, const std::string& text) {
    plat::PendingFile file(path);
    if (!file.IsOpen() || !file.Out().WriteAt(0, text.data(), text.size()) || !file.Commit()) {
        std::cerr << "vostrel-media: cannot write " << path << '\n';
        return false;
    }
    return true;
}

bool MakeFolder(const std::string& folder) {
    if (plat::MakeFolder(folder)) return true;
    std::cerr << "vostrel-media: cannot make folder " << folder << '\n';
    return false;
}

// Everything the game loads from the packs, written into `folder`.
bool WriteMedia(const std::string& folder, const std::vector<NamedPicture>& pictures,
                const std::vector<BitmapFont>& fonts) {
    bool ok = MakeFolder(folder);
    for (const NamedPicture& picture : pictures) ok = ok && WritePng(picture.canvas, folder, picture.name);
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        ok = ok && WritePng(fonts[i].texture, folder, kFonts[i].texture);
        ok = ok && WriteText(folder + "/" + std::string(kFonts[i].description) + ".txt", fonts[i].description);
    }
    ok = ok && WriteAudio(folder, VOSTREL_SCORE_DIR);  // sounds/<name>.wav and music/<name>.ogg
    return ok;
}

// The sector maps into the media folder, then the packs of everything there and the help page.
bool WriteGameFiles(const Options& options, const std::vector<NamedPicture>& pictures) {
    if (!WriteSectorMaps(options.gameSource + "/maps", options.output + "/" + std::string(kMapFolder))) return false;
    if (options.packs.empty()) return true;
    const vostrel::KeyLetters keys = vostrel::GameKeyLetters();
    return WritePacks(options.output, options.packs, keys.First, keys.Second) &&
           WriteHelpPage(options.gameSource, options.packs + "/help", pictures);
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    // A game source without its maps fails before anything is drawn or rendered.
    if (!options.gameSource.empty() && !plat::IsFolder(options.gameSource + "/maps")) {
        std::cerr << "vostrel-media: no maps folder in " << options.gameSource << '\n';
        return 1;
    }
    try {
        const std::vector<NamedPicture> pictures = DrawAllPictures(options.seed);
        std::vector<BitmapFont> fonts;
        for (const FontSpec& spec : kFonts) fonts.push_back(MakeBitmapFont(spec));
        if (!options.output.empty() && !WriteMedia(options.output, pictures, fonts)) return 1;
        if (!options.gameSource.empty() && !WriteGameFiles(options, pictures)) return 1;
        if (!options.preview.empty()) {
            if (!MakeFolder(options.preview)) return 1;
            if (!WritePng(DrawContactSheet(pictures, fonts), options.preview, "contact_sheet")) return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "vostrel-media: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
