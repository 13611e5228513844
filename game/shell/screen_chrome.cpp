// The function keys, edge texts and screenshots shared by the title screen and sector play.
#include "shell/screen_chrome.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "pylengine/font.h"
#include "pylengine/key.h"
#include "pylengine/music.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/scene.h"
#include "pylengine/sound.h"
#include "pylplatform/input/key_codes.h"
#include "pylplatform/system/files.h"
#include "shell/resource_stages.h"
#include "shell/title_pages.h"

namespace vostrel {

namespace {

// Shared by the hint line on the left and the song line on the right, which keeps them level.
constexpr float kBottomLineY = 738.0F;

// Fails quietly: an unusable folder is only logged, an empty path from ScreenshotPath ends the
// attempt, and the result of the save is dropped, so a failed screenshot never interrupts play.
void SaveScreenshot(GameState& state) {
    const std::string& folder = state.Paths.DataFolder;
    if (folder.empty() || !plat::MakeFolder(folder)) {
        state.Log("No folder for screenshots");
        return;
    }
    const std::string path = ScreenshotPath(folder, plat::LocalNow(), [](const std::string& name) {
        std::error_code error;
        // The overload with an error code does not throw on a file system error; it returns false,
        // so a name that can't be checked counts as free.
        return std::filesystem::exists(name, error);
    });
    if (path.empty()) return;
    static_cast<void>(state.Engine->Scene().SaveScreenShot(path));
}

}  // namespace

// Sets the same volume on every slot, since the level is applied slot by slot. Stage1 calls it
// after loading the sounds and F6 calls it after each change.
void ApplySoundEffectLevel(GameState& state) {
    for (std::size_t slot = 1; slot <= kSoundCount; ++slot) {
        state.Engine->Sound().Volume(static_cast<std::int32_t>(slot), LevelVolume(state.Volumes.Sfx));
    }
}

// Changes are made in the state first and then passed to the engine, so the next press starts from
// the current level.
void StepFunctionKeys(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Key& key = engine.Key();
    if (key.PressedOnce(plat::kKeyF4)) engine.Scene().SceneInfo(!engine.Scene().SceneInfo());
    if (key.PressedOnce(plat::kKeyF6)) {
        state.Volumes.Sfx = NextVolumeLevel(state.Volumes.Sfx);
        ApplySoundEffectLevel(state);
    }
    if (key.PressedOnce(plat::kKeyF7)) {
        state.Volumes.Music = NextVolumeLevel(state.Volumes.Music);
        engine.Music().Volume(static_cast<float>(LevelVolume(state.Volumes.Music)));
        // The engine's quietest music volume is still audible: level 0 mutes, as PlayTrack does.
        engine.Music().Mute(state.Volumes.Music == 0);
    }
    if (key.PressedOnce(plat::kKeyF9)) {
        state.FpsLock = !state.FpsLock;
        engine.Scene().FrameRate(state.FpsLock ? 30 : 0);
    }
}

void DrawCodesLine(GameState& state) {
    // No message means nothing is drawn.
    if (state.CodesMessage.empty()) return;
    state.Engine->Font().Render(kFontSmall, state.CodesMessage, 20.0F, 15.0F, 2.0F, 128.0F, 1.0F, 1.0F, 1.0F);
}

void DrawHintLine(GameState& state) {
    state.Engine->Font().Render(kFontSmall, HintLine(state.FpsLock), 20.0F, kBottomLineY, 2.0F, 200.0F, 1.0F, 1.0F,
                                1.0F, 0.0F, 0.0F, 0.0F);
}

void DrawSongLine(GameState& state, bool dim) {
    pyl::Font& font = state.Engine->Font();
    const std::int32_t track = state.Tracks.CurTrack;
    // CurTrack is 1-based, so track 2 reads Titles[1]. A number outside 1 to kTrackCount, such as
    // 0, gives an empty title instead of an index outside the array.
    const std::string title =
        track >= 1 && track <= kTrackCount ? state.Tracks.Titles[static_cast<std::size_t>(track - 1)] : std::string();
    const float labelShade = dim ? 128.0F : 0.0F;
    const float titleShade = dim ? 128.0F : 0.0F;
    // Label and title are drawn separately to differ in colour, yet end together at x = 1000. If
    // the whole text is 300 wide and the title 180, the label starts at 700 and the title at 820.
    // Both measurements must use the same font and spacing values as the drawing, or the two parts
    // drift apart.
    const float w1 = font.GetStringWidth(kFontSmall, "Current Song: " + title, 2.0F, 1.0F, 1.0F);
    font.Render(kFontSmall, "Current Song:", 1000.0F - w1, kBottomLineY, 2.0F, 255.0F, 1.0F, 1.0F, 1.0F, labelShade,
                labelShade, 255.0F);
    const float w2 = font.GetStringWidth(kFontSmall, title, 2.0F, 1.0F, 1.0F);
    font.Render(kFontSmall, title, 1000.0F - w2, kBottomLineY, 2.0F, 255.0F, 1.0F, 1.0F, 1.0F, titleShade, titleShade,
                dim ? 128.0F : 64.0F);
}

// Kept apart from StepFunctionKeys, so a screen calls it separately and can choose when in its
// frame the picture is taken.
void StepScreenshotKey(GameState& state) {
    if (state.Engine->Key().PressedOnce(plat::kKeyF8)) SaveScreenshot(state);
}

}  // namespace vostrel
