// The generated media as the game meets them: every picture loads through the engine's texture loader at
// its size with art in every rectangle the game and the engine's presets read and nothing outside them,
// the three bitmap fonts load with Font.Init and set the game's fixed texts inside their boxes, and the
// generator gives the same bytes for the same seed; the art under the bottom line of the screen is light
// enough for its dark texts wherever the game draws it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine_display.h"
#include "media_table.h"
#include "pylengine/font.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/image_load.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace vostrel_media;

const std::string kMediaDir = VOSTREL_MEDIA_DIR;

std::string MediaPath(std::string_view name) {
    return kMediaDir + "/" + std::string(name);
}

class MediaEngine : public engine_test::HeadlessEngine {
public:
    MediaEngine() { engine.Device().MaxTextures(10); }
};

bool HasInk(const plat::gfx::Surface& surface, const Rect& rect) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        for (int x = rect.x; x < rect.x + rect.w; ++x) {
            if ((surface.Pixel(x, y) >> 24) != 0) return true;
        }
    }
    return false;
}

TEST(VostrelMedia, EveryPictureLoadsAtItsSizeWithArtInEveryRectangleAndNowhereElse) {
    MediaEngine display;
    ASSERT_TRUE(display.Open());
    pyl::Texture& texture = display.engine.Texture();
    for (const PictureSpec& picture : kPictures) {
        SCOPED_TRACE(std::string(picture.name));
        // As the game loads it: the default colour key, a full path, the size from the file.
        ASSERT_TRUE(texture.Load(1, MediaPath(std::string(picture.name) + ".png"), -1, true, 0));
        ASSERT_EQ(texture.GetWidth(1), picture.width);
        ASSERT_EQ(texture.GetHeight(1), picture.height);
        const plat::gfx::Surface& surface = texture.GetHandle(1)->Level0();
        std::vector<bool> covered(static_cast<std::size_t>(picture.width) * picture.height, false);
        for (const Rect& rect : picture.rects) {
            SCOPED_TRACE(std::string(rect.label));
            EXPECT_GT(rect.w, 0);
            EXPECT_GT(rect.h, 0);
            EXPECT_GE(rect.x, 0);
            EXPECT_GE(rect.y, 0);
            ASSERT_LE(rect.x + rect.w, picture.width);
            ASSERT_LE(rect.y + rect.h, picture.height);
            EXPECT_TRUE(HasInk(surface, rect));
            for (int y = rect.y; y < rect.y + rect.h; ++y) {
                for (int x = rect.x; x < rect.x + rect.w; ++x)
                    covered[static_cast<std::size_t>(y) * picture.width + x] = true;
            }
        }
        // Gutters and unused space stay transparent, so a neighbour never bleeds into a filtered draw.
        int stray = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (!covered[static_cast<std::size_t>(y) * picture.width + x] && (surface.Pixel(x, y) >> 24) != 0) {
                    ++stray;
                }
            }
        }
        EXPECT_EQ(stray, 0);
    }
}

TEST(VostrelMedia, NoPictureHoldsTheColourKey) {
    // Opaque magenta would turn transparent when the game loads the file with the default key.
    for (const PictureSpec& picture : kPictures) {
        plat::gfx::Image image;
        ASSERT_FALSE(plat::gfx::Failed(plat::gfx::LoadImageFile(MediaPath(std::string(picture.name) + ".png"), image)));
        EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), 0xFFFF00FFU), 0) << picture.name;
    }
}

// A fixed text of the game and the room it has: drawn in `font` from `x` (with horizontal scale `xScale`),
// its advance must end by `right`.
struct LayoutText {
    int font;
    std::string_view text;
    float x;
    float right;
    float xScale = 1.0F;
};

// The left panel spans x 25 to 525 (title screen), the sector panel 262 to 762, the right panel 515 to
// 1015; pictures beside some lines of the how-to-play page bound them on the right.
constexpr LayoutText kLayouts[] = {
    // How-to-play page.
    {3, "How to Play", 50, 520},
    {2, "Objective ...", 50, 520},
    {1, "Move over the 4 security override switches (pictured to the", 60, 520},
    {1, "right) as quickly as possible without being destroyed by", 60, 520},
    {1, "the colorful mutant gems.  For additional bonus", 60, 420},  // switch picture at x 420
    {1, "money, destroy as many of the mutant gems as", 60, 420},
    {1, "you can while protecting the white diamonds.", 60, 420},
    {2, "Controls ...", 50, 210},  // cross-hairs picture at x 210
    {1, "-MOVE the Korvan using the Arrow Keys (OR WASD Keys)", 60, 520},
    {1, "-AIM the Crosshairs by moving the Mouse", 60, 520},
    {1, "-FIRE Pellets with Mouse Button 1 (hold down to repeat)", 60, 520},
    {1, "-LAUNCH Missile/Grenade with Mouse Button 2", 60, 415},  // missile picture at x 415
    {2, "Pick-Ups ...", 50, 220},                                 // pick-up picture at x 220
    {1, "Move over OR shoot the bonus items to restore and", 60, 520},
    {1, "upgrade your Korvan.  The health bonus will restore", 60, 520},
    {1, "a damaged shield, and upgrade the pellet repeat rate", 60, 520},
    {1, "when the shield is already at full strength.  The", 60, 520},
    {1, "missile bonus will re-stock missiles, and upgrade", 60, 520},
    {1, "missile strength and accuracy when there already", 60, 520},
    {1, "are 5 missiles in stock.  The final missile upgrade", 60, 520},
    {1, "will switch missiles over to grenades.", 60, 520},
    // The help link is framed up to 58 + its width.
    {3, "Click here to launch the full help file in a browser.", 58, 520, 0.5F},
    // High scores and credits.
    {3, "High Scores", 50, 520},
    {2, "10 - Player Name - $1,234,567", 50, 520},
    {1, "Rank: A1 ... 20 Successful Sectors", 150, 520},
    {3, "Credits", 50, 520},
    {2, "Design, Code, Graphics & Music", 50, 520},
    {2, "Design Assistance & Testing", 50, 520},
    {2, "Testing & Suggestions", 50, 520},
    // Play page and main menu.
    {3, "Continue Previous", 105, 520},
    {3, "New- 10 Light Sectors", 105, 520},
    {3, "New- 20 Normal Sectors", 105, 520},
    {3, "New- 20 Heavy Sectors", 105, 520},
    {1, "Normal, 20 Successes, 20 Failures, $1,234,567", 110, 520},
    {3, "High Scores", 680, 1010},
    {3, "How to Play", 680, 1010},
    {3, "Practice", 680, 1010},
    // Sector panel.
    {3, "Sector 9999J", 275, 750},
    {3, "You are in Practice Mode.", 275, 750},
    {1, "(Press ESC to return to Main Menu.)", 275, 750},
    {1, "(Best Possible: $1,234,567)", 275, 725},  // right-aligned to 725
    {2, "$12,345,678", 275, 750},
    {1, "R1 - Regular, 1st Class     Successes: 20     Failures: 20", 275, 750},
    {1, "Pellet Level: 5 of 5     Missile Level: 5 of 5", 275, 750},
    {2, "Mutant Gems Found in this Sector:", 275, 750},
    {1, "Yellow Gems plant 'Slider Mines' around their corner of the", 275, 750},
    {1, "Sector.  Running into a Mine will damage your Korvan, but", 275, 750},
    {1, "they can be destroyed with a single Pellet shot.", 275, 750},
    {1, "Green Gems shoot Pellets at you.  While 1 Pellet does", 275, 750},
    {1, "little damage, these Gems will throw a lot of them at you.", 275, 750},
    {1, "Red Gems launch 'FlatLiner' Missiles at you when your", 275, 750},
    {1, "Korvan is within range.  These weapons damage walls too.", 275, 750},
    {1, "Purple Gems spawn 'Stalkers' ... annoying pests that", 275, 750},
    {1, "flock toward your Korvan.  While they deliver serious", 275, 750},
    {1, "damage, they can be destroyed with a single Pellet shot.", 275, 750},
    {1, "Orange Gems set off a chain reaction of EMPs at the grid", 275, 750},
    {1, "grid coordinates that surround it.  While each small pop", 275, 750},
    {1, "doesn't deliver much damage, the reaction travels under", 275, 750},
    {1, "walls, making it hard to get away from.", 275, 750},
    {1, "Black Gems launch very dangerous 'Seekers'.  Avoid", 275, 750},
    {1, "getting hit by one of those -- luckily they move slowly.", 275, 750},
    {1, "Only missiles/grenades will destroy Seekers.", 275, 750},
    {1, "Press Mouse Button to Enter Sector", 380, 750},
    // HUD panel (176 x 56): the bonus inside the readout window (x 36 to 154), the level plates.
    {2, "$99,999", 36, 154},
    {1, "P5/5", 18, 56},
    // The missile level starts 26 pixels short of the panel's right edge: it may run 10 pixels past it.
    {1, "M5/5", 150, 186},
};

TEST(VostrelMedia, FontsLoadAndSetTheFixedTextsInsideTheirBoxes) {
    MediaEngine display;
    ASSERT_TRUE(display.Open());
    display.engine.Path(kMediaDir + "/");
    pyl::Texture& texture = display.engine.Texture();
    pyl::Font& font = display.engine.Font();
    for (int i = 0; i < 3; ++i) {
        const FontSpec& spec = kFonts[i];
        SCOPED_TRACE(std::string(spec.texture));
        ASSERT_TRUE(texture.Load(5 + i, MediaPath(std::string(spec.texture) + ".png"), -1, true, 0));
        ASSERT_TRUE(font.Init(1 + i, std::string(spec.description) + ".txt", 5 + i, 0, 0));
        const plat::gfx::Surface& glyphs = texture.GetHandle(5 + i)->Level0();
        for (int c = kFirstChar; c <= kLastChar; ++c) {
            const pyl::PylFontCharRect rect = font.GetCharRect(1 + i, c);
            SCOPED_TRACE(c);
            EXPECT_GT(rect.Width, 0);
            EXPECT_LE(rect.SrcX + rect.Width, glyphs.Width());
            EXPECT_LE(rect.SrcY + rect.Height, glyphs.Height());
            if (c != ' ') {
                EXPECT_TRUE(HasInk(glyphs, {"glyph", rect.SrcX, rect.SrcY, rect.Width, rect.Height}));
            }
        }
    }
    // Line pitches of the layouts: font 1 lines 15 apart, a font 2 row 25 above the font 1 line under it
    // (high scores, HUD), font 3 lines 30 above the next (sector panel).
    EXPECT_LE(font.GetHeight(1), 15.0F);
    EXPECT_LE(font.GetHeight(2), 25.0F);
    EXPECT_LE(font.GetHeight(3), 30.0F);
    for (const LayoutText& layout : kLayouts) {
        const float width = font.GetStringWidth(layout.font, layout.text, 2.0F, 1.0F, layout.xScale);
        EXPECT_LE(layout.x + width, layout.right) << "font " << layout.font << ": \"" << layout.text << '"';
    }
}

plat::gfx::Image LoadPicture(std::string_view name) {
    plat::gfx::Image image;
    EXPECT_FALSE(plat::gfx::Failed(plat::gfx::LoadImageFile(MediaPath(std::string(name) + ".png"), image))) << name;
    return image;
}

// A pixel of `image`, transparent outside it.
std::uint32_t At(const plat::gfx::Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return image.pixels[static_cast<std::size_t>(y) * image.width + x];
}

// `top` drawn over the opaque `ground` with its alpha, as the game's blend does.
std::uint32_t Over(std::uint32_t top, std::uint32_t ground) {
    const unsigned alpha = top >> 24;
    std::uint32_t out = 0xFF000000U;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned a = (top >> shift) & 0xFFU;
        const unsigned b = (ground >> shift) & 0xFFU;
        out |= ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

double Luminance(std::uint32_t rgb) {
    double sum = 0;
    for (const auto& [shift, weight] : {std::pair{16, 0.2126}, {8, 0.7152}, {0, 0.0722}}) {
        const double c = ((rgb >> shift) & 0xFFU) / 255.0;
        sum += weight * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

TEST(VostrelMedia, TheBottomLineHasALightGroundUnderItsInksOnEveryScreen) {
    constexpr int kSectorColumns = 25;
    const plat::gfx::Image backdrop = LoadPicture("background");
    const plat::gfx::Image panel = LoadPicture("square");
    const plat::gfx::Image tiles = LoadPicture("mapblocks");
    ASSERT_EQ(backdrop.width, kPictures[1].width);
    // The game's inks on the bottom line: the hint line in black at alpha 200, the song line's label and its
    // title in the first sector.
    constexpr std::uint32_t kInks[] = {0xC8000000U, 0xFF0000FFU, 0xFF000040U};
    // The backdrop under a screen pixel: drawn doubled from (12, 4).
    const auto backdropAt = [&](int x, int y) {
        return At(backdrop, (x - kBackdropLeft) / 2, (y - kBackdropTop) / 2) | 0xFF000000U;
    };
    struct Screen {
        std::string name;
        std::function<std::uint32_t(int, int)> ground;
    };
    std::vector<Screen> screens = {{"sector introduction", backdropAt},
                                   {"title screen", [&](int x, int y) {
                                        // The left panel at x 25 and the right one over it at x 515.
                                        const std::uint32_t left =
                                            Over(At(panel, x - 25, y - kTitlePanelTop), backdropAt(x, y));
                                        return Over(At(panel, x - 515, y - kTitlePanelTop), left);
                                    }}};
    // Play: the bottom wall row over the backdrop (the map window starts at the backdrop's corner). The
    // outside counts as no wall, so its walls are open to the south, to the west in the first column and to
    // the east in the last; a wall above may join any of them, and any may be cracked.
    for (const int north : {0, kWallNorth}) {
        for (const int cracked : {0, kTileFirstCracked - 1}) {
            const std::string name = std::string("play, bottom wall row") + (north != 0 ? ", walls above" : "") +
                                     (cracked != 0 ? ", cracked" : "");
            screens.push_back({name, [&, north, cracked](int x, int y) {
                                   const int column = (x - kBackdropLeft) / kTileSize;
                                   const int joins = north | (column > 0 ? kWallWest : 0) |
                                                     (column < kSectorColumns - 1 ? kWallEast : 0);
                                   const Rect& rect = kTileRects[joins + cracked];
                                   const int tx = rect.x + (x - kBackdropLeft) % kTileSize;
                                   return Over(At(tiles, tx, rect.y + y - kBottomWallRowTop), backdropAt(x, y));
                               }});
        }
    }
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        double worst = 100;
        int worstX = 0;
        int worstY = 0;
        for (int y = kBottomLineTop; y < kBottomLineBottom; ++y) {
            for (int x = kBottomLineLeft; x < kBottomLineRight; ++x) {
                const std::uint32_t ground = screen.ground(x, y);
                for (const std::uint32_t ink : kInks) {
                    // Contrast ratio of the inked pixel against its ground.
                    const double a = Luminance(ground) + 0.05;
                    const double b = Luminance(Over(ink, ground)) + 0.05;
                    const double ratio = std::max(a, b) / std::min(a, b);
                    if (ratio < worst) {
                        worst = ratio;
                        worstX = x;
                        worstY = y;
                    }
                }
            }
        }
        EXPECT_GE(worst, 4.5) << "at (" << worstX << ", " << worstY << ")";
    }
}

// Runs vostrel-media with the arguments; its exit code.
int RunMedia(const std::vector<std::string>& args) {
    std::vector<std::string> all = {VOSTREL_MEDIA_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, VOSTREL_MEDIA_PATH, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(VostrelMedia, TheSameSeedGivesTheSameBytesAndAnotherSeedOtherDetails) {
    // The build made its media with the default seed: a second run with that seed gives the same bytes.
    testing_support::TempDir dir;
    ASSERT_EQ(RunMedia({"--preview", dir / "preview", dir / "a"}), 0);
    ASSERT_EQ(RunMedia({"--seed", "8", dir / "c"}), 0);
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path() / "a")) {
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), dir.Path() / "a"));
    }
    // Ten pictures (seven sheets and three glyph pictures), three font descriptions, 23 sounds and 5 tracks.
    EXPECT_EQ(names.size(), 41U);
    for (const std::string& name : names) {
        EXPECT_EQ(testing_support::ReadBytes(dir / ("a/" + name)), testing_support::ReadBytes(MediaPath(name))) << name;
    }
    EXPECT_NE(testing_support::ReadBytes(dir / "a/background.png"),
              testing_support::ReadBytes(dir / "c/background.png"));
    plat::gfx::Image sheet;
    EXPECT_FALSE(plat::gfx::Failed(plat::gfx::LoadImageFile(dir / "preview/contact_sheet.png", sheet)));
}

TEST(VostrelMedia, RefusesABadCommandLine) {
    EXPECT_EQ(RunMedia({}), 2);
    EXPECT_EQ(RunMedia({"--seed", "x1", "out"}), 2);
    EXPECT_EQ(RunMedia({"--colour", "out"}), 2);
}

}  // namespace
