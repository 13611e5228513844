// The three resource stages against small packs made with strellkit: everything loaded with all packs,
// a missing pack or member giving its stage's box, the media folder emptied without following links, and
// the shut-down cleaning up only the packs that were registered.
#include "shell/resource_stages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game_packs.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite_define.h"
#include "pylengine/texture.h"
#include "shell/engine_startup.h"
#include "shell/main_flow.h"
#include "shell/title_pages.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The number in a box follows the order in which RunStages calls the stages: unpacking gives box
// 1, the levels box 2 and the graphics box 3. The cases below pair them in the same way.
const std::string kBox1 = "There was a problem during Resource Setup (#1-Unpack).";
const std::string kBox2 = "There was a problem during Resource Setup (#2-Pyl Textures/Fonts).";
const std::string kBox3 = "There was a problem during Resource Setup (#3-Level Maps).";

// Gives every test an engine with a display device and a game folder without packs. A test writes
// the packs it needs, runs one or more stages on state_ and reads the boxes from boxes_.
class ResourceStages : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before FromEnvironment, which takes the folders from these variables;
        // otherwise the tests would use the settings and cache of whoever runs them.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            ASSERT_EQ(setenv(name, (dir_ / name).c_str(), 1), 0);
        fs::create_directories(dir_ / "game");
        state_.AppPath = (dir_ / "game") + "/";
        state_.Paths = vostrel::GamePaths::FromEnvironment(dir_ / "game");
        state_.Settings = std::make_unique<plat::SettingsStore>(state_.Paths.SettingsFile());
        // Collects the texts instead of showing a box, so a test can compare which boxes came up
        // and how many.
        state_.ShowBox = [this](std::string_view title, std::string_view text) {
            EXPECT_EQ(title, vostrel::kStageBoxTitle);
            boxes_.emplace_back(text);
        };
        vostrel::InitEngineObject(state_);
        ASSERT_TRUE(vostrel::InitDisplayDevice(state_, 1024, 768, 16, 10, 512));
    }
    // Some tests make these two calls themselves before this runs, so both must bear a second call
    // on a state that is already shut down.
    void TearDown() override {
        vostrel::ShutDownEngine(state_);
        vostrel::SaveSettingsAndReleasePacks(state_);
    }

    void WritePacks(const testing_support::GamePackOptions& options = {}) {
        ASSERT_TRUE(testing_support::WriteGamePacks(dir_ / "game", dir_ / "work", options));
    }
    // Runs the stages in order until one fails; the number of stages that succeeded.
    int RunStages() {
        // The result is also the index of the stage that failed: 0 for unpacking, 1 for levels, 2
        // for graphics, and 3 when all passed.
        if (!vostrel::SetupResourcesUnpack(state_)) return 0;
        if (!vostrel::SetupResourcesLevels(state_)) return 1;
        if (!vostrel::SetupResourcesGraphics(state_)) return 2;
        return 3;
    }
    std::vector<std::string> MediaFiles() const {
        std::vector<std::string> names;
        // Throws if the media folder does not exist, so call it only after a stage or the test has
        // created it.
        for (const auto& entry : fs::directory_iterator(state_.Paths.MediaFolder())) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives its entries in no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared first and so destroyed last: the state's files lie in this folder.
    TempDir dir_;
    vostrel::GameState state_;
    std::vector<std::string> boxes_;
};

TEST_F(ResourceStages, AllPacksLoadEveryTextureFontSoundTrackAndMap) {
    WritePacks();
    ASSERT_EQ(RunStages(), 3);
    EXPECT_TRUE(boxes_.empty());
    for (const std::int32_t id :
         {state_.GfxPackId, state_.MusicPackId, state_.SfxPackId, state_.LevelPackId, state_.FontPackId})
        EXPECT_GT(id, 0);
    for (const std::string& track : state_.Tracks.Paths) EXPECT_TRUE(fs::is_regular_file(track)) << track;
    EXPECT_EQ(state_.Tracks.CurTrack, 1);
    const std::vector<std::string> files = MediaFiles();
    for (const std::string_view map : vostrel::kMapNames) {
        for (const char* ext : {".pym", ".map"}) {
            const std::string name = "map" + std::string(map) + ext;
            EXPECT_TRUE(std::find(files.begin(), files.end(), name) != files.end()) << name;
        }
    }
    // The order of the maps is not checked, only that each number from 1 to 10 occurs exactly
    // once, so the list is sorted before the comparison.
    std::vector<std::int32_t> order(state_.MapOrder.begin(), state_.MapOrder.end());
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(state_.MapIndex, 1);
    for (std::int32_t slot = 1; slot <= 9; ++slot) EXPECT_GT(state_.Engine->Texture().GetWidth(slot), 0) << slot;
    EXPECT_TRUE(state_.RankTitles.front().starts_with("N5"));
    EXPECT_TRUE(state_.RankTitles.back().starts_with("A1"));
}

TEST_F(ResourceStages, AMissingPackOrMemberStopsItsStageWithItsBox) {
    // The options name the packs left out, then the single members left out. A missing member
    // fails the same stage as its whole pack: without slider_away the unpacking fails just as it
    // does without s.dat.
    const struct {
        const char* name;
        testing_support::GamePackOptions options;
        int stagesPassed;
        std::string box;
    } cases[] = {
        {"graphics pack", {{"g.dat"}, {}}, 0, kBox1}, {"music pack", {{"m.dat"}, {}}, 0, kBox1},
        {"sound pack", {{"s.dat"}, {}}, 0, kBox1},    {"one sound", {{}, {"slider_away"}}, 0, kBox1},
        {"level pack", {{"l.dat"}, {}}, 1, kBox2},    {"one map", {{}, {"map4_map"}}, 1, kBox2},
        {"font pack", {{"f.dat"}, {}}, 2, kBox3},     {"one texture", {{}, {"a18_t"}}, 2, kBox3},
        {"one font", {{}, {"a18bi_d"}}, 2, kBox3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework calls SetUp and TearDown once per test, so each row renews the state
        // by hand. The SetUp of the last row is matched by the framework's own TearDown.
        TearDown();
        boxes_.clear();
        // Releasing a registered pack leaves its id at -1, so the ids go back to 0, the value of a
        // pack not tried yet.
        state_.GfxPackId = state_.MusicPackId = state_.SfxPackId = state_.LevelPackId = state_.FontPackId = 0;
        // Without this the packs of the previous row would stay behind and could stand in for the
        // one this row leaves out.
        fs::remove_all(dir_ / "game");
        fs::create_directories(dir_ / "game");
        SetUp();
        WritePacks(c.options);
        EXPECT_EQ(RunStages(), c.stagesPassed);
        // Exactly one box: the failing stage reports once, and no later stage runs to add another.
        EXPECT_EQ(boxes_, std::vector<std::string>{c.box});
    }
}

TEST_F(ResourceStages, ASecondCopyAndAnUnwritableCacheFolderGiveTheirOwnBoxes) {
    WritePacks();
    {
        // Plays the part of the other copy by holding the lock. The block ends its life before the
        // next case, which would otherwise meet the held lock again.
        const plat::FileLock firstCopy = state_.Paths.LockMediaFolder();
        ASSERT_TRUE(firstCopy.Held());
        EXPECT_FALSE(vostrel::SetupResourcesUnpack(state_));
    }
    // A plain file in the path makes creating the folder fail for every user, while a read-only
    // folder would not stop root.
    testing_support::WriteText(dir_ / "blocked", "a file where the cache folder's parent should be");
    state_.Paths.CacheFolder = dir_ / "blocked/vostrel";
    EXPECT_FALSE(vostrel::SetupResourcesUnpack(state_));
    EXPECT_EQ(boxes_, (std::vector<std::string>{
                          "Another copy of the game is running. Only one copy of Vostrel can run at a time.",
                          "The game cannot write to its cache folder " + (dir_ / "blocked/vostrel") + "."}));
}

TEST_F(ResourceStages, AFailedStageStillRegistersTheOtherPacksAndTheShutDownCleansOnlyRegisteredOnes) {
    WritePacks({{"g.dat"}, {}});
    EXPECT_FALSE(vostrel::SetupResourcesUnpack(state_));
    // An id is -1 after a failed registration, 0 before any attempt and positive once registered.
    // The music and sound packs are still registered after the graphics pack fails, so the
    // shut-down has something to clean up.
    EXPECT_EQ(state_.GfxPackId, -1);
    EXPECT_GT(state_.MusicPackId, 0);
    EXPECT_GT(state_.SfxPackId, 0);
    EXPECT_FALSE(MediaFiles().empty());  // the music was unpacked

    vostrel::ShutDownEngine(state_);
    vostrel::SaveSettingsAndReleasePacks(state_);
    // A released pack ends at -1, while the level and font packs, whose stages never ran, keep
    // their 0.
    EXPECT_EQ(state_.MusicPackId, -1);
    EXPECT_EQ(state_.SfxPackId, -1);
    EXPECT_EQ(state_.LevelPackId, 0);  // never registered: left alone
    EXPECT_EQ(state_.FontPackId, 0);
    EXPECT_TRUE(MediaFiles().empty());
    EXPECT_EQ(state_.Pack, nullptr);
    EXPECT_EQ(state_.Crypt, nullptr);
}

TEST_F(ResourceStages, TheMediaFolderIsEmptiedWithoutFollowingLinks) {
    WritePacks();
    const std::string media = state_.Paths.MediaFolder();
    fs::create_directories(media);
    testing_support::WriteText(media + "/left_over.wav", "old");
    testing_support::WriteText(dir_ / "precious.txt", "keep me");
    // Emptying the folder may remove the link but must not reach through it; the text of
    // precious.txt is compared afterwards to prove that.
    fs::create_symlink(dir_ / "precious.txt", media + "/link.txt");
    fs::create_directories(media + "/sub");
    testing_support::WriteText(media + "/sub/inner.txt", "inner");

    ASSERT_TRUE(vostrel::SetupResourcesUnpack(state_));
    EXPECT_FALSE(fs::exists(media + "/left_over.wav"));
    EXPECT_EQ(testing_support::ReadText(dir_ / "precious.txt"), "keep me");
    // Only files directly in the media folder are cleared; a subfolder and its contents stay.
    EXPECT_TRUE(fs::exists(media + "/sub/inner.txt"));
}

TEST_F(ResourceStages, ALinkInPlaceOfTheMediaFolderIsReplacedAndItsTargetLeftAlone) {
    WritePacks();
    const std::string media = state_.Paths.MediaFolder();
    fs::create_directories(dir_ / "elsewhere");
    testing_support::WriteText(dir_ / "elsewhere/precious.txt", "keep me");
    // No stage has run yet, so the parent of the media folder has to be made before a link can be
    // put in its place.
    fs::create_directories(fs::path(media).parent_path());
    fs::create_directory_symlink(dir_ / "elsewhere", media);

    ASSERT_TRUE(vostrel::SetupResourcesUnpack(state_));
    EXPECT_EQ(testing_support::ReadText(dir_ / "elsewhere/precious.txt"), "keep me");
    // Both checks are needed: is_directory follows links and would also be true for the old link
    // to a folder.
    EXPECT_FALSE(fs::is_symlink(media));
    EXPECT_TRUE(fs::is_directory(media));
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere/g.dat"));
    EXPECT_FALSE(MediaFiles().empty());  // the packs were unpacked into the real folder
}

TEST_F(ResourceStages, TheSessionLogStaysInTheStateFolderWhileMediaLoadFromTheMediaFolder) {
    // The engine that SetUp made before the test began was started with the log off, and the
    // switch counts only at the start, so the engine is shut down and made anew.
    TearDown();
    state_.LogSwitch = true;  // "~L": the engine starts again with its log on
    SetUp();
    WritePacks({{}, {"slider_away"}});  // the failed sound is logged while the engine reads the media folder
    EXPECT_FALSE(vostrel::SetupResourcesUnpack(state_));
    const std::string log = testing_support::ReadText(dir_ / "XDG_STATE_HOME/vostrel/data.log");
    EXPECT_NE(log.find("Setup QC & QP"), std::string::npos) << log;
    EXPECT_NE(log.find("Error. (Sound.Load)"), std::string::npos) << log;
    EXPECT_NE(log.find("Setup SFX: False"), std::string::npos) << log;
    // The log must not follow the engine to the folder it reads media from, nor land beside the
    // game.
    EXPECT_FALSE(fs::exists(state_.Paths.MediaFolder() + "/data.log"));
    EXPECT_FALSE(fs::exists(dir_ / "game/data.log"));
}

TEST_F(ResourceStages, VolumeLevelsComeFromTheSettingsAndGoBackAtExit) {
    WritePacks();
    ASSERT_TRUE(state_.Settings->Set(vostrel::kSectionUserSettings, vostrel::kKeyMusicVol, "1"));
    ASSERT_TRUE(vostrel::SetupResourcesUnpack(state_));
    // Music comes from the stored "1"; no sound level was stored, so Sfx takes the default 2.
    EXPECT_EQ(state_.Volumes.Music, 1);
    EXPECT_EQ(state_.Volumes.Sfx, 2);
    state_.Volumes.Sfx = 0;  // changed with the volume keys during the run
    vostrel::ShutDownEngine(state_);
    vostrel::SaveSettingsAndReleasePacks(state_);
    // Reads the file anew, so the checks see what was written at exit. The result of Load needs no
    // check of its own: if it failed, the two values below would not match.
    plat::SettingsStore stored(state_.Paths.SettingsFile());
    static_cast<void>(stored.Load());
    EXPECT_EQ(stored.Get(vostrel::kSectionUserSettings, vostrel::kKeyMusicVol), "1");
    EXPECT_EQ(stored.Get(vostrel::kSectionUserSettings, vostrel::kKeySfxVol), "0");
}

// A level the player stored (the middle one) is in force on every sound slot as soon as
// the sounds are loaded, before any volume key is pressed.
TEST_F(ResourceStages, TheStoredSoundEffectLevelIsInForceOnceTheSoundsAreLoaded) {
    WritePacks();
    ASSERT_TRUE(state_.Settings->Set(vostrel::kSectionUserSettings, vostrel::kKeySfxVol, "1"));
    ASSERT_TRUE(vostrel::SetupResourcesUnpack(state_));
    // Sound slots count from 1, so the last slot equals the count and the loop includes it.
    for (std::int32_t slot = 1; slot <= static_cast<std::int32_t>(vostrel::kSoundCount); ++slot) {
        EXPECT_EQ(state_.Engine->Sound().Volume(slot), vostrel::LevelVolume(1)) << "sound slot " << slot;
    }
}

}  // namespace
