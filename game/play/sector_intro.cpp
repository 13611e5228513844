// The sector introduction: the sector is built and announced on its info panel, faded in from white once
// the player presses a mouse button, and the craft is launched and faded in before play begins.
#include <array>
#include <string>
#include <vector>

#include "actors/color_strobes.h"
#include "actors/sector_actors.h"
#include "actors/sector_recipes.h"
#include "play/run_game.h"
#include "pylengine/font.h"
#include "pylengine/lib.h"
#include "pylengine/map.h"
#include "pylengine/mouse.h"
#include "pylengine/music.h"
#include "pylengine/numeric.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/shape.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_define.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/sprite_pfx.h"
#include "pylengine/texture.h"
#include "pylengine/timer.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

namespace {

// The panel's resting place. The sector end slides the same panel to this x at this y, so both
// places must change together or the panel jumps when the introduction takes over. The texts below
// sit inside it: 275 is 13 to the right of this edge, and 725 stops 37 short of the far edge at
// 762.
constexpr float kPanelX = 262.0F;
constexpr float kPanelY = 134.0F;

// Channels run from 0 to 255 and are handed to the font renderer unscaled.
struct Rgb {
    float Red;
    float Green;
    float Blue;
};
constexpr Rgb kWhite{255.0F, 255.0F, 255.0F};
constexpr Rgb kYellow{255.0F, 255.0F, 0.0F};

// The gem icons by colour, kGemYellow to kGemBlack.
constexpr std::array<SheetFrame, kGemColours + 1> kGemIcons = {
    SheetFrame{},
    SheetFrameNamed(kSheetGemYellow),
    SheetFrameNamed(kSheetGemGreen),
    SheetFrameNamed(kSheetGemRed),
    SheetFrameNamed(kSheetGemPurple),
    SheetFrameNamed(kSheetGemOrange),
    SheetFrameNamed(kSheetGemBlack),
};

// What the panel shows of each gem colour besides its icon: its mark, the frame of the weapon it uses (none
// for orange, which gets circles), the colour of its description, and the description.
struct GemInfo {
    SheetFrame Mark;
    Rgb TextColour;
    // One entry is one printed line. The panel does no wrapping, so each line has to be short
    // enough to fit as written.
    std::vector<const char*> Lines;
};

// Indexed directly by gem colour, so entry 0 is an empty filler and the order must match the
// colour constants, as in kGemIcons. The table is built on the first call and lives until the
// program ends, so callers may hold the reference.
const std::array<GemInfo, kGemColours + 1>& GemInfos() {
    static const std::array<GemInfo, kGemColours + 1> infos = {{
        {{}, kWhite, {}},
        {SheetFrameNamed(kSheetSliderYellow),
         {255.0F, 255.0F, 0.0F},
         {"Yellow Gems plant 'Slider Mines' around their corner of the",
          "Sector.  Running into a Mine will damage your Korvan, but",
          "they can be destroyed with a single Pellet shot."}},
        {SheetFrameNamed(kSheetPellet),
         {128.0F, 255.0F, 128.0F},
         {"Green Gems shoot Pellets at you.  While 1 Pellet does",
          "little damage, these Gems will throw a lot of them at you."}},
        {SheetFrameNamed(kSheetFlatLinerRed),
         {255.0F, 128.0F, 128.0F},
         {"Red Gems launch 'FlatLiner' Missiles at you when your",
          "Korvan is within range.  These weapons damage walls too."}},
        {SheetFrameNamed(kSheetStalker),
         {64.0F, 0.0F, 64.0F},
         {"Purple Gems spawn 'Stalkers' ... annoying pests that",
          "flock toward your Korvan.  While they deliver serious",
          "damage, they can be destroyed with a single Pellet shot."}},
        {{},
         {255.0F, 190.0F, 128.0F},
         {"Orange Gems set off a chain reaction of EMPs at the grid",
          "grid coordinates that surround it.  While each small pop",
          "doesn't deliver much damage, the reaction travels under", "walls, making it hard to get away from."}},
        {SheetFrameNamed(kSheetSeeker),
         {0.0F, 0.0F, 0.0F},
         {"Black Gems launch very dangerous 'Seekers'.  Avoid",
          "getting hit by one of those -- luckily they move slowly.", "Only missiles/grenades will destroy Seekers."}},
    }};
    return infos;
}

// All panel text passes through here, so the renderer settings are the same for each line and
// callers choose only font, place and colour.
void Write(pyl::PylarnEngine& engine, std::int32_t font, const std::string& text, float x, float y, Rgb colour) {
    engine.Font().Render(font, text, x, y, 2.0F, 255.0F, 1.0F, 1.0F, 1.0F, colour.Red, colour.Green, colour.Blue, 5, 6);
}

// A font-1 text whose advance ends at x 725.
void WriteRightAligned(pyl::PylarnEngine& engine, const std::string& text, float y) {
    // The width is measured with the same 2 and 1 settings that Write renders with. If one of them
    // changes in only one place, the text no longer ends at the right edge. A text 120 wide starts
    // at 605.
    Write(engine, kFontSmall, text, 725.0F - engine.Font().GetStringWidth(kFontSmall, text, 2.0F, 1.0F, 1.0F), y,
          kWhite);
}

// The same call RunGameFrame makes before the state's work. The introduction steps repeat it to
// cover what the frame has drawn so far and then put down their own layers in their own order.
void DrawBackground(pyl::PylarnEngine& engine) {
    engine.Texture().RenderFast(kTextureBackground, 0, 0, 500, 380, 12.0F, 4.0F, 255.0F, 0.0F, 2.0F, true, false, 5, 6);
}

void DrawPanel(pyl::PylarnEngine& engine) {
    engine.Texture().RenderFastest(kTexturePanel, 0, 0, 500, 500, kPanelX, kPanelY);
}

// `colour` is used as an index unchecked and must lie between 1 and kGemColours; entry 0 is an
// empty frame.
void DrawGemIcon(pyl::PylarnEngine& engine, std::size_t colour, float x, float y) {
    const SheetFrame& icon = kGemIcons[colour];
    engine.Texture().RenderFastest(kTextureSheet, icon.SrcX, icon.SrcY, icon.Width, icon.Height, x, y);
}

// Everything here has a fixed position, so the layout has room for one new gem per sector. The
// description starts at y 475 and steps by 15, which puts the four lines of the orange gem at 475,
// 490, 505 and 520, above the prompt at 580.
void DrawNewGem(pyl::PylarnEngine& engine, std::size_t colour) {
    const GemInfo& info = GemInfos()[colour];
    Write(engine, kFontMedium, "New Gem:", 275.0F, 400.0F, kWhite);
    DrawGemIcon(engine, colour, 275.0F, 430.0F);
    // Orange has an empty Mark, so three concentric circles of radius 10, 7 and 3 are drawn in its
    // place.
    if (colour == kGemOrange) {
        pyl::Shape& shape = engine.Shape();
        shape.ShapeStart(5, 6);
        shape.RenderCircle(345.0F, 450.0F, 10.0F, 255.0F, 255.0F, 128.0F, 0.0F, false, false);
        shape.RenderCircle(345.0F, 450.0F, 7.0F, 190.0F, 255.0F, 128.0F, 0.0F, false, false);
        shape.RenderCircle(345.0F, 450.0F, 3.0F, 128.0F, 255.0F, 128.0F, 0.0F, false, false);
        shape.ShapeEnd();
    } else {
        engine.Texture().RenderFastest(kTextureSheet, info.Mark.SrcX, info.Mark.SrcY, info.Mark.Width, info.Mark.Height,
                                       325.0F, 440.0F);
    }
    float y = 475.0F;
    for (const char* line : info.Lines) {
        Write(engine, kFontSmall, line, 275.0F, y, info.TextColour);
        y += 15.0F;
    }
}

// Only reads the state and redraws the whole panel on each call, so it can run every frame while
// the player reads.
void DrawInfoPanel(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    const SectorState& s = state.Sector;
    DrawPanel(engine);
    Write(engine, kFontLarge, "Sector " + state.Play.Caption.Name, 275.0F, 150.0F, kYellow);
    if (state.PracticeMode) {
        Write(engine, kFontLarge, "You are in Practice Mode.", 275.0F, 245.0F, kYellow);
        Write(engine, kFontSmall, "(Press ESC to return to Main Menu.)", 275.0F, 275.0F, {255.0F, 255.0F, 128.0F});
    } else {
        // SetUpGame sets FirstSector for a continued game too, so the results of a previous sector
        // appear only after one has been entered in this run.
        if (!s.FirstSector) {
            WriteRightAligned(engine, "Last Sector: " + pyl::FormatMoney(s.LastSectorBonus), 170.0F);
            // 100 for each gem plus the summed gem value: 12 gems worth 3,400 give 4,600. The sum
            // is made in double, so a large count cannot overflow an integer.
            const double best = static_cast<double>(s.LastSectorGemCount) * 100.0 + s.LastSectorGemValue;
            WriteRightAligned(engine, "(Best Possible: " + pyl::FormatMoney(best) + ")", 185.0F);
        }
        Write(engine, kFontMedium, pyl::FormatMoney(state.Money), 275.0F, 200.0F, kWhite);
        // RankIndex counts from 1. An index outside the table gives an empty title instead of a
        // read past its end.
        const std::string rank = state.RankIndex >= 1 && state.RankIndex <= kRankCount
                                     ? state.RankTitles[static_cast<std::size_t>(state.RankIndex - 1)]
                                     : std::string();
        Write(engine, kFontSmall,
              rank + "     Successes: " + pyl::FormatDigits(state.Successes) +
                  "     Failures: " + pyl::FormatDigits(state.Failures),
              275.0F, 230.0F, kWhite);
        Write(engine, kFontSmall,
              "Pellet Level: " + pyl::FormatDigits(s.PelletLevel) + " of " + pyl::FormatDigits(s.MaxWeaponLevel) +
                  "     Missile Level: " + pyl::FormatDigits(s.MissileLevel) + " of " +
                  pyl::FormatDigits(s.MaxWeaponLevel),
              275.0F, 245.0F, kWhite);
        Write(engine, kFontMedium, "Mutant Gems Found in this Sector:", 275.0F, 300.0F, kYellow);
        // The recipe is looked up by successes alone, so a failed sector does not move the player
        // on: after 3 successes and 2 failures this asks for number 4. Without a recipe the
        // heading stands with no icons under it.
        if (const SectorRecipe* recipe = FindRecipe(s.Recipes, state.LevelType, state.Successes + 1)) {
            float x = 275.0F;
            for (std::size_t colour = 1; colour <= kGemColours; ++colour) {
                // A colour is listed only when the recipe's minimum for it is above zero. Skipped
                // colours leave no gap, because x advances only after an icon is drawn: colours 1
                // and 3 alone land at 275 and 315.
                if (recipe->GemMin[colour] <= 0) continue;
                DrawGemIcon(engine, colour, x, 330.0F);
                x += 40.0F;
            }
            for (std::size_t colour = 1; colour <= kGemColours; ++colour) {
                if (recipe->GemIsNew[colour]) DrawNewGem(engine, colour);
            }
        }
    }
    Write(engine, kFontSmall, "Press Mouse Button to Enter Sector", 380.0F, 580.0F, kWhite);
}

// The press that closes the panel: the white fade starts, the sector's gems and tiles come in.
void EnterFade(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    pyl::Map& map = engine.Map();
    // Runs from 255 down to 0 in all three channels. FadeFromWhite reads the blue one as the
    // opacity of its white rectangle and waits for this strobe to finish.
    SetColorStrobe(state, state.Sector.FadeStrobe, 255, 255, 255, 0, 0, 0, 2, 3000, 0, 0);
    for (std::int32_t i = kGemFirst; i <= kDiamondLast; ++i) {
        // A slot whose ID1 is kGemNone holds no gem in this sector and must stay off.
        if (sprite.ID1(i) != kGemNone) sprite.Enabled(i, true);
    }
    // The copy comes before the per-cell writes below, so it cannot overwrite the alpha and ID1
    // values they set.
    static_cast<void>(map.BufferToMap(kSectorBuffer, kSectorLayer));
    for (std::int32_t y = 0; y < kSectorRows; ++y) {
        // The end of the previous sector dimmed these cells to 128, so each one is put back to
        // full alpha.
        for (std::int32_t x = 0; x < kSectorColumns; ++x)
            map.Alpha(static_cast<float>(x), static_cast<float>(y), kSectorLayer, 255.0F);
    }
    // Play finds the switch sprite of a switch cell through the cell's ID1.
    for (std::int32_t i = kSwitchSpriteFirst; i < kSwitchSpriteFirst + kSectorSwitches; ++i)
        map.ID1(sprite.Data(i, kSwitchColumn), sprite.Data(i, kSwitchRow), kSectorLayer, i);
    engine.Sound().Play(kSoundPort);
    engine.Music().StopMusic();
    // Stays set through the fade and the launch; EnterPlay clears it once a play track has been
    // started.
    state.MusicHold = true;
    state.Play.SubState = SubStateId::FadeFromWhite;
}

// Takes a single frame. It draws the panel blank, which carries on the picture the sector end
// left, and the text follows from the next frame.
void GetInfo(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    // In the first sector of a game the music already playing is left alone.
    if (!state.Sector.FirstSector) {
        engine.Music().StopMusic();
        PlayTrack(engine.Music(), state.Tracks, state.Volumes.Music, 1, true);
    }
    if (!BuildSector(state)) {
        // A sector that cannot be built cannot be played: the game ends as a quit does.
        state.Play.LeaveGame = true;
        // Unlike a lost display or a closed window, this ends only the game and not the program.
        // RunGame sees LeaveGame once the current frame has finished.
        state.KeepRunning = true;
        state.MusicHold = true;
        engine.Music().StopMusic();
        state.Log("Game ended: the sector could not be built");
        return;
    }
    // The caption is a four-digit random number followed by a letter for the map: 4821 on map 3
    // becomes 4821C, since 'A' + 3 - 1 is 'C'. MapIndex counts from 1, hence the subtraction in
    // the lookup.
    const std::int32_t number = engine.Lib().GetNumber(1000, 9999);
    const std::int32_t map = state.MapOrder[static_cast<std::size_t>(state.MapIndex - 1)];
    state.Play.Caption.Name = pyl::FormatDigits(number, 4) + static_cast<char>('A' + map - 1);
    state.Log("Sector " + state.Play.Caption.Name);
    DrawPanel(engine);
    state.Play.SubState = SubStateId::ShowInfo;
}

void ShowInfo(GameState& state) {
    pyl::Mouse& mouse = state.Engine->Mouse();
    DrawInfoPanel(state);
    // Both buttons are asked every frame, so a press of either is taken once.
    const bool first = mouse.Button1PressedOnce();
    const bool second = mouse.Button2PressedOnce();
    // Both answers are fetched before this test because || would skip the second query whenever
    // the first button was pressed.
    if (first || second) EnterFade(state);
}

// Repeats each frame until the strobe ends. The strobes are advanced first so that the opacity is
// current, and the white goes on last so that it covers map and sprites alike.
void FadeFromWhite(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    UpdateColorStrobes(state);
    DrawBackground(engine);
    // RunGameFrame leaves the map out until the first sector has been entered, so the introduction
    // steps must draw it themselves.
    engine.Map().Render(kSectorLayer);
    engine.Sprite().Render();
    pyl::Shape& shape = engine.Shape();
    shape.ShapeStart(5, 6);
    // Covers the screen from 0 to 1023 by 0 to 767. As the strobe value falls to 0, the sector
    // shows through.
    shape.RenderRectangle(0.0F, 0.0F, 1023.0F, 767.0F, GetStrobeBlue(state, state.Sector.FadeStrobe), 255.0F, 255.0F,
                          255.0F, true, false);
    shape.ShapeEnd();
    if (!GetStrobePhase(state, state.Sector.FadeStrobe)) {
        state.Play.SubState = SubStateId::LaunchKorvan;
        StopColorStrobe(state, state.Sector.FadeStrobe);
    }
}

// Runs for one frame: it queues the launch explosions, switches on craft and cross hairs, and
// leaves the waiting to FadeKorvan.
void LaunchKorvan(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    const pyl::Lib& lib = engine.Lib();
    pyl::Sprite& sprite = engine.Sprite();
    pyl::SpriteEngine& motion = engine.SpriteEngine();
    const auto startX = static_cast<float>(state.Sector.StartX);
    const auto startY = static_cast<float>(state.Sector.StartY);
    DrawBackground(engine);
    engine.Map().Render(kSectorLayer);
    sprite.Render();
    for (const float delay : {0.0F, 100.0F, 200.0F, 400.0F, 500.0F, 700.0F}) {
        // Each random number is drawn in its own statement because C++ does not fix the order in
        // which call arguments are evaluated; a seeded run therefore uses the draws in the same
        // order.
        const std::int32_t a = lib.GetNumber(0, 50);
        const std::int32_t b = lib.GetNumber(0, 50);
        const std::int32_t red = lib.GetNumber(0, 255);
        const std::int32_t green = lib.GetNumber(0, 255);
        const std::int32_t blue = lib.GetNumber(0, 255);
        // The size lies between 0.5 and 1.5: a = 50 with b = 0 gives 0.5, and a = 10 with b = 30
        // gives 1.2.
        const auto size = static_cast<float>(100 - a + b) / 100.0F;
        engine.SpritePFX().Explosion(72, startX, startY, size, 1.0F, delay, kExplosionsBelow, red, green, blue, 5, 6);
    }
    static_cast<void>(engine.SpriteDefine().Activate(kCraftBaseSprite, kSheetKorvanBase, startX, startY, true));
    static_cast<void>(engine.SpriteDefine().Activate(kCraftTurretSprite, kSheetKorvanTop, startX, startY, true));
    // Ties the turret to the base, so both sprites must be active before this point.
    motion.Latch(kCraftTurretSprite, kCraftBaseSprite, 0.0F, 0.0F, 0.0F);
    // Base and turret get identical fade settings and so appear together, which lets FadeKorvan
    // watch the turret alone.
    motion.SetAlphaFading(kCraftBaseSprite, 1.0F, 0.1F, 0.0F, 255.0F, 800.0F, 6.0F, true);
    motion.SetAlphaFading(kCraftTurretSprite, 1.0F, 0.1F, 0.0F, 255.0F, 800.0F, 6.0F, true);
    engine.SpritePFX().ParticleOn(kCraftBaseSprite, 18.0F, 0.0F, 0.0F, false, 1.0F, 20.0F, 0.0F, 1.5F, 1.0F, 1.0F, 1.0F,
                                  false, 1.0F, 0.0F, 0.0F, 0.0F, 0.0F, false, 200.0F, 200.0F, 255.0F, 5, 6);
    const float mouseX = engine.Mouse().X();
    const float mouseY = engine.Mouse().Y();
    static_cast<void>(engine.SpriteDefine().Activate(kCrossHairSprite, kSheetCrossHairs, mouseX, mouseY, true));
    sprite.Alpha(kCrossHairSprite, 200.0F);
    sprite.SetShadow(kCrossHairSprite, 128.0F, 2.0F, 2.0F);
    // The two angles use the same points in opposite order: the turret turns toward the cross
    // hairs, and the cross hairs turn toward the craft.
    sprite.Rotate(kCraftTurretSprite, lib.GetAngle(startX, startY, mouseX, mouseY));
    sprite.Rotate(kCrossHairSprite, lib.GetAngle(mouseX, mouseY, startX, startY));
    state.Play.SubState = SubStateId::FadeKorvan;
}

// Called in the frame in which the craft's fade ends. RunGameFrame picked this frame's work
// beforehand, so RunPlayFrame first runs in the next one.
void EnterPlay(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Sprite& sprite = engine.Sprite();
    SectorState& s = state.Sector;
    state.Play.CraftCellX = s.StartX;
    state.Play.CraftCellY = s.StartY;
    static_cast<void>(engine.SpriteDefine().Activate(kHudSprite, kSheetHud, 10.0F, 10.0F, true));
    sprite.Alpha(kHudSprite, 190.0F);
    state.Play.State = PlayStateId::InPlay;
    state.Play.SubState = SubStateId::None;
    // From here on RunGameFrame draws the map itself, and later introductions restart the panel
    // music and show the last sector's result.
    s.FirstSector = false;
    PlayTrack(engine.Music(), state.Tracks, state.Volumes.Music, DrawPlayTrack(state), false);
    state.MusicHold = false;
    const auto startX = static_cast<float>(s.StartX);
    const auto startY = static_cast<float>(s.StartY);
    static_cast<void>(engine.SpriteDefine().Activate(kCraftShieldSprite, kSheetKorvanShield, startX, startY, true));
    engine.SpriteEngine().SetAlphaFading(kCraftShieldSprite, 64.0F, 0.1F, 64.0F, 128.0F, 500.0F, 3.0F, true);
    // The shield sprite grows with the shield value: 0 gives a scale of 0.5, 15 gives 1.5 and 30
    // gives 2.5.
    sprite.Scaled(kCraftShieldSprite, static_cast<float>(s.Shield) / 15.0F + 0.5F);
    engine.SpriteEngine().Latch(kCraftShieldSprite, kCraftBaseSprite, 0.0F, 0.0F, 0.0F);
    // The bonus countdown, the pick-up spawns and the gems' weapons begin with play.
    engine.Timer().Reset(0);
}

// The player can already aim while the craft appears. The cross hairs are moved to the mouse
// first, because both angles below are worked out from the sprites' positions.
void FadeKorvan(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    const pyl::Lib& lib = engine.Lib();
    pyl::Sprite& sprite = engine.Sprite();
    sprite.X(kCrossHairSprite, engine.Mouse().X());
    sprite.Y(kCrossHairSprite, engine.Mouse().Y());
    sprite.Rotate(kCraftTurretSprite, lib.GetAngle(sprite.X(kCraftTurretSprite), sprite.Y(kCraftTurretSprite),
                                                   sprite.X(kCrossHairSprite), sprite.Y(kCrossHairSprite)));
    sprite.Rotate(kCrossHairSprite, lib.GetAngle(sprite.X(kCrossHairSprite), sprite.Y(kCrossHairSprite),
                                                 sprite.X(kCraftTurretSprite), sprite.Y(kCraftTurretSprite)));
    // The shadow strengthens in step with the turret, reaching 96 at full alpha; at alpha 128 it
    // is about 48.
    sprite.SetShadow(kCraftTurretSprite, sprite.Alpha(kCraftTurretSprite) / 255.0F * 96.0F, 3.0F, 3.0F);
    DrawBackground(engine);
    engine.Map().Render(kSectorLayer);
    // The background drawn above hides the explosions RunGameFrame has already rendered, so they
    // are rendered again here, over the map and under the sprites.
    engine.SpritePFX().RenderExplosions(kExplosionsBelow);
    sprite.Render();
    if (!engine.SpriteEngine().IsAlphaFading(kCraftTurretSprite)) EnterPlay(state);
}

}  // namespace

// Runs one step per call. The steps follow one another as GetInfo, ShowInfo, FadeFromWhite,
// LaunchKorvan and FadeKorvan, each setting the next sub-state itself, so a change takes effect on
// the next call.
void RunSectorIntro(GameState& state) {
    switch (state.Play.SubState) {
        case SubStateId::GetInfo:
            GetInfo(state);
            break;
        case SubStateId::ShowInfo:
            ShowInfo(state);
            break;
        case SubStateId::FadeFromWhite:
            FadeFromWhite(state);
            break;
        case SubStateId::LaunchKorvan:
            LaunchKorvan(state);
            break;
        case SubStateId::FadeKorvan:
            FadeKorvan(state);
            break;
        default:
            break;
    }
}

}  // namespace vostrel
