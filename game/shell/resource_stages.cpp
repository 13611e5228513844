// The three resource stages: which packs, members, slots and orders the game uses, and their failure
// boxes. Every error raised inside a stage ends it with its own box.
#include "shell/resource_stages.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "actors/sector_recipes.h"
#include "pylengine/font.h"
#include "pylengine/lib.h"
#include "pylengine/music.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_define.h"
#include "pylengine/sprite_pfx.h"
#include "pylengine/texture.h"
#include "pylengine/timer.h"
#include "pylplatform/system/files.h"
#include "pylplatform/system/own_folder.h"
#include "shell/key_letters.h"
#include "shell/screen_chrome.h"
#include "shell/sprite_sheet.h"
#include "strellkit/strell_crypt.h"
#include "strellkit/strell_pack.h"

namespace vostrel {

// The position in this table is the sound's slot: Stage1 loads entry slot - 1 into each slot, so
// slot 1 is "pellet_away" and slot 13 is "seeker_flying". Inserting or reordering names shifts the
// slot of every later sound, so the order must stay in step with the code that plays sounds by
// slot.
const std::array<std::string_view, kSoundCount> kSoundNames = {
    "pellet_away",   "pellet_explode",  "flatliner_away", "flatliner_explode", "slider_away",  "slider_explode",
    "stalker_away",  "stalker_explode", "grenade_away",   "grenade_explode",   "seeker_away",  "seeker_explode",
    "seeker_flying", "gem_explode",     "level_complete", "pickup_show",       "pickup_taken", "port",
    "switch",        "wall_crack",      "wall_explode",   "emp_away",          "emp_chain"};

// Names and titles are paired by index: Stage1 stores both under the same n, and DrawSongLine
// shows the title at CurTrack - 1. Track 3 is therefore "track3" in the pack and "Deep Sector" on
// screen; change both tables together.
const std::array<std::string_view, kTrackCount> kTrackNames = {"track1", "track2", "track3", "track4", "track5"};
const std::array<std::string_view, kTrackCount> kTrackTitles = {"Neon Horizon", "Circuit Run", "Deep Sector",
                                                                "Gem Storm", "Last Orbit"};

// Each entry is the middle part of a member and file name: Stage2 turns "1" into the members
// "map1_pym" and "map1_map" and the files map1.pym and map1.map. The tenth entry is "x", not "10",
// so a file name can't be built from the map's number alone.
const std::array<std::string_view, kMapCount> kMapNames = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "x"};

// Ordered from the lowest rank to the highest; within a letter the class number falls from 5 to 1.
// Stage3 copies the titles into the state index by index, so the order here is the order there.
const std::array<std::string_view, kRankCount> kRankTitles = {
    "N5 - Noob, 5th Class",    "N4 - Noob, 4th Class",    "N3 - Noob, 3rd Class",    "N2 - Noob, 2nd Class",
    "N1 - Noob, 1st Class",    "R5 - Regular, 5th Class", "R4 - Regular, 4th Class", "R3 - Regular, 3rd Class",
    "R2 - Regular, 2nd Class", "R1 - Regular, 1st Class", "E5 - Elite, 5th Class",   "E4 - Elite, 4th Class",
    "E3 - Elite, 3rd Class",   "E2 - Elite, 2nd Class",   "E1 - Elite, 1st Class",   "A5 - Ace, 5th Class",
    "A4 - Ace, 4th Class",     "A3 - Ace, 3rd Class",     "A2 - Ace, 2nd Class",     "A1 - Ace, 1st Class"};

namespace {

// Says which registered pack a texture comes from. The pack ids are known only at run time, so the
// constant table holds this tag and Stage3 turns it into GfxPackId or FontPackId.
enum class PackKind { Gfx, Font };
struct TextureMember {
    std::int32_t Slot;
    std::string_view Name;
    PackKind Pack;
};
// In load order.
constexpr TextureMember kTextures[kTextureCount] = {
    {kTextureTiles, "mapblocks", PackKind::Gfx},   {kTextureBackground, "background", PackKind::Gfx},
    {kTextureSheet, "gfx", PackKind::Gfx},         {kTextureFontSmall, "a9_t", PackKind::Font},
    {kTextureFontMedium, "a18_t", PackKind::Font}, {kTextureFontLarge, "a18bi_t", PackKind::Font},
    {kTextureEffects, "pylres", PackKind::Gfx},    {kTexturePanel, "square", PackKind::Gfx},
    {kTextureTitle, "vq_title", PackKind::Gfx}};

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

// The one place where this code asks for the media folder. The result carries no trailing slash,
// so callers that build file paths add "/" themselves.
std::string MediaFolder(const GameState& state) {
    return state.Paths.MediaFolder();
}

// The file name is appended straight to AppPath, so AppPath must already end in a separator.
// state.Pack must exist, which Stage1 sees to before its first call. The callers take an id above
// 0 as success and anything else as failure.
std::int32_t RegisterPack(GameState& state, std::string_view fileName) {
    const KeyLetters keys = GameKeyLetters();
    return state.Pack->RegisterPackFile(state.AppPath + std::string(fileName), MediaFolder(state), keys.First,
                                        keys.Second);
}

// The member's file name inside the media folder (its path without the folder), "" when it has none.
std::string NameInMediaFolder(const GameState& state, std::int32_t packId, std::string_view member) {
    // With a media folder of "/c/media", the path "/c/media/a.wav" gives "a.wav". The slash is
    // part of the prefix, so a path in "/c/media2" does not match, and an empty path gives "" as
    // well.
    const std::string path = state.Pack->GetFilePath(packId, member);
    const std::string folder = MediaFolder(state) + "/";
    return path.starts_with(folder) ? path.substr(folder.size()) : std::string{};
}

// The engine reads names relative to its path: for the time of `load` the path is the media folder.
template <class Load>
bool LoadFromMediaFolder(GameState& state, Load&& load) {
    // Copied into a string before the path is changed, since the old value is needed to put it
    // back afterwards.
    const std::string programPath = state.Engine->Path();
    state.Engine->Path(MediaFolder(state));
    bool ok = false;
    try {
        ok = load();
    } catch (...) {
        // The path is restored on this way out too, because RunStage catches the exception and the
        // program goes on to show a box; the engine would otherwise keep resolving names against
        // the media folder.
        state.Engine->Path(programPath);
        throw;
    }
    state.Engine->Path(programPath);
    return ok;
}

// A stage that cannot go on for a reason the player must be told: its text is the stage's box.
class StageRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Always throws, so callers need no return after it. The text reaches the player through RunStage,
// and an empty CacheFolder gets its own wording because there is no path to name.
[[noreturn]] void RefuseUnwritableCache(const GameState& state) {
    const std::string& folder = state.Paths.CacheFolder;
    throw StageRefused(folder.empty() ? "The game cannot write to its cache folder: neither XDG_CACHE_HOME nor "
                                        "HOME is set."
                                      : "The game cannot write to its cache folder " + folder + ".");
}

// Takes the media work folder's lock, creates the folder when missing and empties it. Only ordinary files
// directly inside are deleted; a symbolic link in place of the folder is replaced by a real folder, and no
// link is ever followed. Refuses the stage when another copy holds the lock or the folder cannot be written.
void PrepareMediaFolder(GameState& state) {
    // The lock comes before any change to the folder: emptying it first would delete the files a
    // running copy has unpacked there. A lock already held is kept, so running the stage again
    // does not compete with itself. The lock lives in the state and so outlasts this function.
    if (!state.MediaLock.Held()) state.MediaLock = state.Paths.LockMediaFolder();
    if (state.MediaLock.HeldElsewhere()) {
        throw StageRefused("Another copy of the game is running. Only one copy of Vostrel can run at a time.");
    }
    // Neither held here nor held elsewhere means the lock could not be taken at all, which is
    // reported as an unwritable cache folder.
    if (!state.MediaLock.Held()) RefuseUnwritableCache(state);
    const plat::OwnFolderResult folder = plat::PrepareOwnFolder(MediaFolder(state));
    if (folder.Replaced) state.Log("A link or file stood in place of the temp folder -- removed it.");
    if (folder.Created) state.Log("No temp folder found -- created it.");
    if (folder.Deleted > 0) state.Log("Cleared all files in the temp folder.");
    if (!folder.Ready) RefuseUnwritableCache(state);
}

// Returns false in every case so that a caller can show the box and fail in one statement. Without
// a ShowBox handler the stage still fails, only without a box.
bool Fail(GameState& state, std::string_view text) {
    if (state.ShowBox) state.ShowBox(kStageBoxTitle, text);
    return false;
}

// Must run before the other two stages: it creates the Pack they register with, and Stage3 takes
// its sheet textures from the GfxPackId set here. The Settings must already be present. A pack
// that fails to register does not end the stage at once; the next ones are still tried, so the log
// shows the id of each, and the result is false at the end.
bool Stage1(GameState& state) {
    bool ok = true;
    state.Volumes = ReadVolumeLevels(*state.Settings);
    // Has to come before any unpacking, since it empties the folder the packs are unpacked into.
    PrepareMediaFolder(state);
    state.Crypt = std::make_unique<strell::StrellCrypt>();
    state.Pack = std::make_unique<strell::StrellPack>();
    state.Log("Setup QC & QP");
    HighScoreFile scores(*state.Crypt, state.Paths.HighScoreFile(), GameKeyLetters().First,
                         [&state](std::string_view line) { state.Log(line); });
    // A damaged score file does not fail the stage: the player gets a report and ok is left alone.
    // An empty AsidePath means the file could not be moved away, which changes the wording.
    if (scores.Load(state.HighScores) == HighScoreLoad::SetAside) {
        const std::string& aside = scores.AsidePath();
        state.Report("The high score file " + scores.Path() + " was damaged" +
                     (aside.empty() ? std::string(" and could not be set aside") : " and was set aside as " + aside) +
                     "; the table starts from the defaults.");
    }

    state.GfxPackId = RegisterPack(state, "g.dat");
    ok = state.GfxPackId > 0;
    state.Log("ResGFX = " + std::to_string(state.GfxPackId));
    if (state.GfxPackId > 0) state.Pack->UnPackFilesFull(state.GfxPackId);

    state.MusicPackId = RegisterPack(state, "m.dat");
    ok = ok && state.MusicPackId > 0;
    state.Log("ResMusic = " + std::to_string(state.MusicPackId));
    if (state.MusicPackId > 0) {
        state.Pack->UnPackFilesFull(state.MusicPackId);
        for (std::size_t n = 0; n < kTrackCount; ++n) {
            state.Tracks.Paths[n] = state.Pack->GetFilePath(state.MusicPackId, kTrackNames[n]);
            state.Tracks.Titles[n] = std::string(kTrackTitles[n]);
        }
        state.Log("Setup Song Files");
        // Needs the track paths filled in just above and the music level read at the top of the
        // stage. It depends only on the music pack, so music can start even when the graphics pack
        // failed.
        PlayTrack(state.Engine->Music(), state.Tracks, state.Volumes.Music, 1, true);
    }

    state.SfxPackId = RegisterPack(state, "s.dat");
    ok = ok && state.SfxPackId > 0;
    state.Log("ResSFX = " + std::to_string(state.SfxPackId));
    if (ok) {
        state.Log("Starting SFX setup ...");
        state.Pack->UnPackFilesFull(state.SfxPackId);
        ok = LoadFromMediaFolder(state, [&state] {
            bool loaded = true;
            for (std::size_t slot = 1; slot <= kSoundCount; ++slot) {
                const std::string name = NameInMediaFolder(state, state.SfxPackId, kSoundNames[slot - 1]);
                // Load stands to the left of && so that it runs for every slot even after one has
                // failed; the other way round, the first failure would skip all later sounds.
                loaded = state.Engine->Sound().Load(static_cast<std::int32_t>(slot), name) && loaded;
            }
            return loaded;
        });
        // The level stored in the settings holds from the first sound on, not only after a volume key.
        ApplySoundEffectLevel(state);
        state.Log("Setup SFX: " + BoolText(ok));
    }
    return ok;
}

bool Stage2(GameState& state) {
    state.LevelPackId = RegisterPack(state, "l.dat");
    bool ok = state.LevelPackId > 0;
    state.Log("ResLevels = " + std::to_string(state.LevelPackId));
    if (state.LevelPackId > 0) {
        const std::string folder = MediaFolder(state) + "/";
        // The members are written under names of the game's choosing instead of being unpacked in
        // one go. The results of these calls are not used; the loop below judges the .map files by
        // what is on disk.
        for (const std::string_view map : kMapNames) {
            const std::string base = "map" + std::string(map);
            state.Pack->MakeFileAvailable(state.LevelPackId, base + "_pym", folder + base + ".pym");
            state.Pack->MakeFileAvailable(state.LevelPackId, base + "_map", folder + base + ".map");
        }
        // Every sector map must be there and pass the validator before anything is played.
        for (const std::string_view map : kMapNames) {
            const std::string path = folder + "map" + std::string(map) + ".map";
            // The file test comes first, so CheckMap only sees paths that are regular files. With
            // no CheckMap set, being there is enough. The loop does not stop at a bad map, so the
            // log names each one.
            const bool good = plat::IsRegularFile(path) && (!state.CheckMap || state.CheckMap(path));
            if (!good) state.Log("Map file missing or damaged: map" + std::string(map) + ".map");
            ok = ok && good;
        }
        // Fills the order with 1 to kMapCount and then only swaps entries, so it stays a
        // permutation: no map is lost or repeated. Drawing a equal to b changes nothing. The
        // numbers are 1-based, hence the - 1 on each index; a draw of 3 and 7 swaps elements 2 and
        // 6.
        for (std::int32_t i = 0; i < kMapCount; ++i) state.MapOrder[static_cast<std::size_t>(i)] = i + 1;
        for (int swap = 0; swap < 1000; ++swap) {
            const std::int32_t a = state.Engine->Lib().GetNumber(1, kMapCount);
            const std::int32_t b = state.Engine->Lib().GetNumber(1, kMapCount);
            std::swap(state.MapOrder[static_cast<std::size_t>(a - 1)], state.MapOrder[static_cast<std::size_t>(b - 1)]);
        }
        state.MapIndex = 1;
    }
    if (ok) {
        // The sprite pool is set up before the definitions are added, and only once every map has
        // passed. The definitions refer to the sheet by its slot number; the texture itself is
        // loaded later, in Stage3.
        state.Engine->Sprite().Init(kSpriteTotal);
        DefineSprites(state.Engine->SpriteDefine());
        state.Log("Setup Sprite Definitions");
    }
    return ok;
}

bool Stage3(GameState& state) {
    state.FontPackId = RegisterPack(state, "f.dat");
    bool ok = state.FontPackId > 0;
    state.Log("ResFonts = " + std::to_string(state.FontPackId));
    // Without the font pack nothing below is attempted, so timers, explosions, rank titles and
    // recipes are not set up either. A texture or font failure further down is different: those
    // steps still run and only the result is false.
    if (state.FontPackId <= 0) return false;
    state.Pack->UnPackFilesFull(state.FontPackId);
    static_cast<void>(state.Engine->Texture().Flush());
    for (const TextureMember& texture : kTextures) {
        const std::int32_t packId = texture.Pack == PackKind::Gfx ? state.GfxPackId : state.FontPackId;
        // Textures get the full path from the pack, so they are loaded outside
        // LoadFromMediaFolder, unlike the fonts below. The first failure ends the loop, and ok
        // then holds that failure.
        ok = state.Engine->Texture().Load(texture.Slot, state.Pack->GetFilePath(packId, texture.Name), -1, true, 0);
        if (!ok) break;
    }
    state.Log("Setup Textures: " + BoolText(ok));
    if (ok) {
        // Runs only once all textures are in, as each font is tied to a texture slot filled above:
        // the "_d" member is read here and its "_t" partner is the texture. The && chain stops at
        // the first font that fails.
        ok = LoadFromMediaFolder(state, [&state] {
            pyl::Font& font = state.Engine->Font();
            bool loaded =
                font.Init(kFontSmall, NameInMediaFolder(state, state.FontPackId, "a9_d"), kTextureFontSmall, 0, 0);
            loaded = loaded && font.Init(kFontMedium, NameInMediaFolder(state, state.FontPackId, "a18_d"),
                                         kTextureFontMedium, 0, 0);
            loaded = loaded && font.Init(kFontLarge, NameInMediaFolder(state, state.FontPackId, "a18bi_d"),
                                         kTextureFontLarge, 0, 0);
            return loaded;
        });
        state.Log("Setup Fonts: " + BoolText(ok));
    }
    state.Engine->Timer().Init(kTimerCount);
    // The explosion pool draws from the effects texture.
    state.Engine->SpritePFX().Init(kTextureEffects, kExplosionsPerLayer, kExplosionLayers);
    for (std::size_t i = 0; i < kRankCount; ++i) state.RankTitles[i] = std::string(kRankTitles[i]);
    InitSectorRecipes(state.Sector.Recipes);
    return ok;
}

// Runs a stage: its own failure box when it answers false, the refusal's text when it is refused, the error
// box when anything else is raised inside.
template <class Stage>
bool RunStage(GameState& state, Stage&& stage, std::string_view failureText, std::string_view errorText) {
    // The handler for StageRefused must stay ahead of the one for std::exception, its base class;
    // otherwise a refusal would be caught there and the player would see the general error text
    // instead of the reason. The last two handlers only log, and both fall through to the error
    // box.
    try {
        if (stage(state)) return true;
        return Fail(state, failureText);
    } catch (const StageRefused& refusal) {
        state.Log(refusal.what());
        return Fail(state, refusal.what());
    } catch (const std::exception& error) {
        state.Log(std::string("Error: ") + error.what());
    } catch (...) {
        state.Log("Error: unknown");
    }
    return Fail(state, errorText);
}

}  // namespace

void DefineSprites(pyl::SpriteDefine& define) {
    // The frame table is the single source of the definitions; each frame is cut from the sheet's
    // texture slot, so a new sprite needs only a new table entry.
    for (const SheetFrame& frame : kSpriteFrames) {
        define.Add(std::string(frame.Name), kTextureSheet, frame.SrcX, frame.SrcY, frame.Width, frame.Height,
                   frame.OriginTopLeft, frame.CollideAsBox, 0.0F, 0.0F, frame.CollideWidth, frame.CollideHeight,
                   frame.CollideRadius);
    }
}

bool SetupResourcesUnpack(GameState& state) {
    return RunStage(state, Stage1, "There was a problem during Resource Setup (#1-Unpack).",
                    "There was a problem during Resource Setup (#1-Err).");
}

bool SetupResourcesLevels(GameState& state) {
    return RunStage(state, Stage2, "There was a problem during Resource Setup (#2-Pyl Textures/Fonts).",
                    "There was a problem during Resource Setup (#2).");
}

bool SetupResourcesGraphics(GameState& state) {
    return RunStage(state, Stage3, "There was a problem during Resource Setup (#3-Level Maps).",
                    "There was a problem during Resource Setup (#3).");
}

}  // namespace vostrel
