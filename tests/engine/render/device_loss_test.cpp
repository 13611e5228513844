// Device loss and recovery: a usable device only pumps the window events; a lost one waits, sleeping
// between questions, restores every texture's pixels (loaded, created and render-target ones, in slot 1 too)
// from work files that are gone afterwards, and resumes music and sounds; a failed restore is reported
// and leaves them stopped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/audio/audio_fixtures.h"
#include "engine_display.h"
#include "engine_support.h"
#include "engine_thread.h"
#include "pylengine/music.h"
#include "pylengine/scene.h"
#include "pylengine/sound.h"
#include "pylengine/texture.h"
#include "pylplatform/audio/sound_device.h"
#include "pylplatform/gfx/image_save.h"

namespace {

namespace gfx = plat::gfx;
using engine_test::Dated;
using engine_test::HeadlessEngine;
using engine_test::LogLines;
using testing::Contains;

constexpr std::uint32_t kMagenta = 0xFFFF00FFU;

std::vector<std::uint32_t> Pixels(const gfx::Texture& texture) {
    const gfx::Surface& level = texture.Level0();
    return {level.Data(), level.Data() + static_cast<std::size_t>(level.Width()) * level.Height()};
}

void Paint(gfx::Texture& texture, std::uint32_t seed) {
    gfx::Surface& level = texture.Level0();
    for (int i = 0; i < level.Width() * level.Height(); ++i) level.Data()[i] = 0xFF000000U | (seed * 7919U + i * 131U);
    level.Data()[1] = kMagenta;  // the key colour, drawn on purpose
}

// An engine with four kinds of slots, a looping sound and music playing:
// 1 a render target cloned from slot 4 (kept in 16-bit colour), 2 loaded from a file with the magenta key,
// 3 created and painted (magenta included), 4 a render target in 16-bit colour with a picture.
class LossScene {
public:
    LossScene() {
        EXPECT_TRUE(display.Open());
        pyl::Texture& texture = display.engine.Texture();
        const auto surface = gfx::Surface::Create(5, 3, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
        for (int i = 0; i < 15; ++i) surface->Data()[i] = 0xFF102030U + static_cast<std::uint32_t>(i);
        surface->Data()[4] = kMagenta;
        EXPECT_EQ(gfx::SaveSurfaceToFile(display.dir / "picture.bmp", gfx::kImageFileBmp, *surface), gfx::kOk);
        EXPECT_TRUE(texture.Load(2, "picture.bmp"));
        EXPECT_TRUE(texture.Create(3, 8));
        Paint(*texture.GetHandle(3), 3);
        // A 16-bit render target in slot 4, placed the way Create places one.
        pyl::TextureSlot& target = display.Context().Textures.Slots[4];
        EXPECT_EQ(display.GraphicsDevice().CreateTexture(6, 4, 1, gfx::kUsageRenderTarget, gfx::kFormatR5G6B5,
                                                         gfx::kPoolDefault, target.Texture),
                  gfx::kOk);
        target.Loaded = true;
        target.IsRenderTarget = true;
        target.ColorKey = static_cast<std::int32_t>(kMagenta);
        target.Width = 6;
        target.Height = 4;
        target.Format = gfx::kFormatR5G6B5;
        Paint(*target.Texture, 4);
        for (int i = 0; i < 24; ++i) target.Texture->Level0().Data()[i] |= 0xFF000000U;
        texture.Clone(4, 1);

        testing_support::WriteBytes(display.dir / "loop.wav",
                                    audio_test::MakeWav(1, 16, 22050, audio_test::Constant(0.25F, 22050)));
        EXPECT_TRUE(display.engine.Sound().Load(1, "loop.wav"));
        display.engine.Sound().Play(1, true);
        EXPECT_TRUE(display.engine.Music().Load("loop.wav"));
        EXPECT_TRUE(display.engine.Music().Play(true));
        display.Frame(50);  // the sound moves on from its start
        for (int slot = 1; slot <= 4; ++slot) before.push_back(Pixels(*texture.GetHandle(slot)));
    }

    pyl::EngineContext& Context() { return display.Context(); }
    bool SoundPlaying() {
        return (Context().Sound.SoundSlotTable[0].Buffer->GetStatus() & plat::kBufferStatusPlaying) != 0;
    }
    bool MusicRunning() { return Context().Music.Graph != nullptr && Context().Music.Graph->IsRunning(); }
    bool AnyWorkFile() {
        for (const auto& entry : std::filesystem::directory_iterator(display.dir.Path())) {
            if (entry.path().filename().string().rfind("pylrestore", 0) == 0) return true;
        }
        return false;
    }

    HeadlessEngine display;
    std::vector<std::vector<std::uint32_t>> before;
};

ENGINE_TEST(DeviceLoss, UsableDeviceOnlyPumps) {
    LossScene scene;
    pyl::Scene& sceneApi = scene.display.engine.Scene();
    const std::size_t lines = LogLines(scene.display.LogPath()).size();
    const gfx::Device* device = &scene.display.GraphicsDevice();
    EXPECT_FALSE(sceneApi.Lost());
    EXPECT_EQ(sceneApi.DeviceLost(), 0);
    EXPECT_FALSE(sceneApi.IsDeviceReset());
    EXPECT_EQ(&scene.display.GraphicsDevice(), device);
    EXPECT_EQ(LogLines(scene.display.LogPath()).size(), lines);
    EXPECT_TRUE(scene.SoundPlaying());
}

ENGINE_TEST(DeviceLoss, RestoreBringsBackEveryTextureAndTheSound) {
    LossScene scene;
    pyl::Scene& sceneApi = scene.display.engine.Scene();
    pyl::Texture& texture = scene.display.engine.Texture();
    const std::weak_ptr<gfx::Device> oldDevice = scene.Context().Graphics.Direct3DDevice8;
    // Three "lost" answers: the first question of Lost, then two in the wait, each followed by a sleep.
    scene.display.GraphicsDevice().SimulateDeviceLoss(3);
    const std::int32_t start = scene.display.clock.Now();

    EXPECT_FALSE(sceneApi.Lost());
    EXPECT_GE(scene.display.clock.Now() - start, 2 * 250 + 250);
    EXPECT_TRUE(oldDevice.expired());  // closed and opened anew
    EXPECT_EQ(scene.display.GraphicsDevice().TestCooperativeLevel(), gfx::kOk);
    EXPECT_NE(scene.Context().Graphics.SavedBackBuffer, nullptr);
    EXPECT_TRUE(sceneApi.IsDeviceReset());
    EXPECT_FALSE(sceneApi.IsDeviceReset());

    for (int slot = 1; slot <= 4; ++slot) {
        ASSERT_NE(texture.GetHandle(slot), nullptr) << slot;
        EXPECT_EQ(Pixels(*texture.GetHandle(slot)), scene.before[static_cast<std::size_t>(slot - 1)]) << slot;
    }
    EXPECT_EQ(texture.GetHandle(3)->Level0().Data()[1], kMagenta);  // not keyed a second time
    EXPECT_EQ(texture.GetHandle(2)->Level0().Data()[4], 0U);        // keyed at the first load
    EXPECT_TRUE(texture.GetHandle(1)->Level0().IsRenderTarget());
    EXPECT_EQ(texture.GetHandle(1)->GetFormat(), gfx::kFormatR5G6B5);  // the format of its source
    EXPECT_TRUE(texture.GetHandle(4)->Level0().IsRenderTarget());
    EXPECT_EQ(texture.GetHandle(4)->GetFormat(), texture.GetHandle(3)->GetFormat());  // the slot below's
    EXPECT_FALSE(scene.AnyWorkFile());
    const std::vector<std::string> log = LogLines(scene.display.LogPath());
    EXPECT_THAT(log, Contains(Dated("Device lost\\. Attempting full restore\\.")));
    EXPECT_THAT(log, Contains(Dated("Device restored ok\\.")));
    EXPECT_TRUE(scene.SoundPlaying());
    EXPECT_TRUE(scene.Context().Music.IsPlaying);
    EXPECT_TRUE(scene.MusicRunning());

    // The frame cycle goes on with the new device, and a second loss is handled the same way.
    scene.display.Frame(16);
    scene.display.GraphicsDevice().SimulateDeviceLoss(0);
    EXPECT_EQ(sceneApi.DeviceLost(), 2);
    EXPECT_FALSE(sceneApi.IsDeviceReset());
    EXPECT_EQ(Pixels(*texture.GetHandle(3)), scene.before[2]);
    scene.display.Frame(16);
}

ENGINE_TEST(DeviceLoss, FailedRestoreIsReportedAndLeavesTheSoundStopped) {
    LossScene scene;
    pyl::Scene& sceneApi = scene.display.engine.Scene();
    pyl::Texture& texture = scene.display.engine.Texture();
    // Slot 5 is marked loaded but holds no texture, so it has no work file to come back from.
    scene.Context().Textures.Slots[5].Loaded = true;
    texture.Clone(3, 6);
    const std::size_t lines = LogLines(scene.display.LogPath()).size();
    scene.display.GraphicsDevice().SimulateDeviceLoss(1);

    EXPECT_TRUE(sceneApi.Lost());
    EXPECT_TRUE(sceneApi.IsDeviceReset());
    const std::vector<std::string> all = LogLines(scene.display.LogPath());
    const std::vector<std::string> log(all.begin() + static_cast<std::ptrdiff_t>(lines), all.end());
    const auto at = [&log](const std::string& pattern) {
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (testing::Value(log[i], Dated(pattern))) return static_cast<std::ptrdiff_t>(i);
        }
        return std::ptrdiff_t{-1};
    };
    EXPECT_EQ(at("Device lost\\. Attempting full restore\\."), 0);
    EXPECT_GT(at("Error: \\(SaveTexture\\)"), 0);
    EXPECT_GT(at("Error: \\(init_texturesbackup\\)"), at("Error: \\(SaveTexture\\)"));
    EXPECT_GT(at("Error: \\(private_init_restore\\)"), at("Error: \\(init_texturesbackup\\)"));
    EXPECT_EQ(at("Device restored ok\\."), -1);

    // The slots before the failing one are back; it and the ones after have no texture and keep their files.
    EXPECT_EQ(Pixels(*texture.GetHandle(3)), scene.before[2]);
    EXPECT_EQ(texture.GetHandle(5), nullptr);
    EXPECT_EQ(texture.GetHandle(6), nullptr);
    EXPECT_TRUE(std::filesystem::exists(scene.display.dir / "pylrestore6.dds"));
    EXPECT_FALSE(scene.SoundPlaying());
    EXPECT_FALSE(scene.MusicRunning());
    EXPECT_TRUE(scene.Context().Music.IsPlaying);
}

}  // namespace
