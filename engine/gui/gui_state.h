// State of the GUI and high-score objects: the widget records a Gui object keeps, the table a HighScores
// object keeps, the text layout and the score-file reader they use, and the GUI part of the engine context
// (the test seams for its draws and click sounds).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pylengine/gui.h"

namespace pyl {

// ---- widget records ----

struct GuiFrame {
    std::int32_t Texture = 0, SrcX = 0, SrcY = 0, Width = 0, Height = 0;
    std::int32_t CornerWidth = 0, CornerHeight = 0;  // thirds of Width and Height, rounded down
    float DrawX = 0.0F, DrawY = 0.0F, Xpos = 0.0F, Ypos = 0.0F;
    std::int32_t DrawWidth = 0, DrawHeight = 0, FrameID = 0;
    float Alpha = 0.0F, Red = 0.0F, Green = 0.0F, Blue = 0.0F;
    bool Enabled = true;
};

struct GuiTile {
    std::int32_t Texture = 0, SrcWidth = 0, SrcHeight = 0, SrcX = 0, SrcY = 0;
    float DrawX = 0.0F, DrawY = 0.0F, Xpos = 0.0F, Ypos = 0.0F;
    bool Enabled = true;
    float Scaled = 1.0F, Alpha = 255.0F;
    std::int32_t FrameID = 0;
};

struct GuiButton {
    std::int32_t Texture = 0, SrcWidth = 0, SrcHeight = 0;
    std::int32_t SrcXDown = 0, SrcYDown = 0, SrcXUp = 0, SrcYUp = 0, SrcXHover = 0, SrcYHover = 0;
    float DrawX = 0.0F, DrawY = 0.0F, Xpos = 0.0F, Ypos = 0.0F;
    std::int32_t CurrentSrcX = 0, CurrentSrcY = 0;
    bool Enabled = true;
    float Scaled = 1.0F;
    std::int32_t SoundChannel = 0;
    std::int32_t Pressed = 0;  // 1 while button 1 is held over it
    float Red = 255.0F, Green = 255.0F, Blue = 255.0F;
    std::int32_t FrameID = 0;
};

struct GuiCheckBox {
    std::int32_t Texture = 0, SrcWidth = 0, SrcHeight = 0, SrcXON = 0, SrcYON = 0, SrcXOFF = 0, SrcYOFF = 0;
    float DrawX = 0.0F, DrawY = 0.0F, Xpos = 0.0F, Ypos = 0.0F;
    std::int32_t Value = 0;
    std::int32_t CurrentSrcX = 0, CurrentSrcY = 0;
    bool Enabled = true;
    float Scaled = 1.0F;
    std::int32_t SoundChannel = 0, FrameID = 0;
};

struct GuiOptionButton {
    std::int32_t Texture = 0, SrcWidth = 0, SrcHeight = 0, SrcXON = 0, SrcYON = 0, SrcXOFF = 0, SrcYOFF = 0;
    float DrawX = 0.0F, DrawY = 0.0F, Xpos = 0.0F, Ypos = 0.0F;
    bool Value = false;
    std::int32_t CurrentSrcX = 0, CurrentSrcY = 0;
    bool Enabled = true;
    float Scaled = 1.0F;
    std::int32_t Group = 1, SoundChannel = 0, FrameID = 0;
};

struct GuiText {
    std::int32_t FontIndex = 0;
    float DrawX = 0.0F, DrawY = 0.0F, Xpos = 0.0F, Ypos = 0.0F;
    bool Enabled = true;
    float Scaled = 1.0F, Red = 255.0F, Green = 255.0F, Blue = 255.0F;
    std::string Text;
    float Spacing = 2.0F;
    float TextWidth = 0.0F;  // measured when the text, its font, spacing or scale last changed
    float WrapWidth = 100.0F;
    std::int32_t Alignment = 1;
    std::int32_t WrapLineSpacing = 1, FrameID = 0;
};

// Menu strips and menu bars share this record; a strip has no selection and is never a slider.
struct GuiMenuStrip {
    bool Horizontal = true;
    std::int32_t Texture = 0, SrcX = 0, SrcY = 0, SrcXHover = 0, SrcYHover = 0;
    std::int32_t SrcXSelected = 0, SrcYSelected = 0;
    std::int32_t SrcWidth = 0, SrcHeight = 0, Sections = 0;
    float SectionSize = 0.0F;  // texels per section, unrounded; 0 when Sections is below 1
    float DrawX = 0.0F, DrawY = 0.0F, Xpos = 0.0F, Ypos = 0.0F;
    bool Enabled = true;
    float Scaled = 1.0F;
    std::int32_t SoundChannel = 0;
    std::int32_t Value = 1;
    std::int32_t FrameID = 0;
    bool Slider = false;
};
using GuiMenuBar = GuiMenuStrip;

struct GuiSliderBar {
    bool Horizontal = true;
    std::int32_t Texture = 0, SrcX = 0, SrcY = 0, SrcWidth = 0, SrcHeight = 0;
    std::int32_t SrcXMarker = 0, SrcYMarker = 0, SrcXMarkerWidth = 0, SrcYMarkerHeight = 0;
    std::int32_t MaxValue = 0;
    float Step = 1.0F;
    float DrawX = 0.0F, DrawY = 0.0F, Xpos = 0.0F, Ypos = 0.0F;
    bool Enabled = true;
    float Scaled = 1.0F;
    std::int32_t SoundChannel = 0;
    std::int32_t Value = 1;
    std::int32_t FrameID = 0;
};

// Everything one Gui object keeps.
struct GuiWidgets {
    bool Enabled = true;
    bool MessageBoxShown = false;
    std::uint32_t GlyphColor = 0;
    PylGuiEvent CurrentEvent;
    PylGuiEvent LastEvent;
    PylGuiMsgBoxConfig MessageBoxConfig;
    std::vector<GuiCheckBox> CheckBoxes;
    std::vector<GuiOptionButton> OptionButtons;
    std::vector<GuiText> Texts;
    std::vector<GuiFrame> Frames;
    std::vector<GuiButton> Buttons;
    std::vector<GuiMenuStrip> MenuStrips;
    std::vector<GuiMenuBar> MenuBars;
    std::vector<GuiTile> Tiles;
    std::vector<GuiSliderBar> SliderBars;
};

// ---- text layout ----

inline constexpr char kGuiLineBreak = '\r';

struct FontTable;

// Width in screen pixels of `text` in bitmap font `fontIndex` of `fonts`: the sum of (glyph width + spacing) x scale
// over its characters. Characters below 32 and fonts outside 1 to 16 add nothing.
float MeasureGuiText(const FontTable& fonts, std::int32_t fontIndex, std::string_view text, float spacing, float scaleA,
                     float scaleB);
// The font's glyph height x scale (0 for a font outside 1 to 16).
float GetGuiFontHeight(const FontTable& fonts, std::int32_t fontIndex, float scaleA, float scaleB);
// `text` with CR line breaks so that each line measures less than `wrapWidth`: words move whole to the next
// line, and a word wider than the width stands unbroken on its own line (the first word stays on the first).
std::string WrapGuiText(const FontTable& fonts, std::int32_t fontIndex, std::string_view text, float spacing,
                        float scale, float wrapWidth);
// The same wrap with the width a character adds to a line given by `advance` (a line measures the sum of
// its characters' advances, added from the left as MeasureGuiText adds them).
std::string WrapGuiText(std::string_view text, float wrapWidth, const std::function<float(char)>& advance);

// ---- high scores ----

struct HighScoreEntry {
    std::int32_t Score = 0;
    std::string Name;
    std::string DataString1;
    std::string DataString2;
};

// A score file longer than this is refused unread, as a damaged one is: far above what any table writes
// (an entry is four short lines), and small enough to hold whole in memory.
inline constexpr std::int64_t kMaxScoreFileBytes = std::int64_t{16} << 20;

struct HighScoreTable {
    std::string FileName;
    std::vector<HighScoreEntry> Entries;  // entry i at index i - 1
};

// Reads the score file's `text` into `entries`, entry by entry in order, replacing an entry only once all
// four of its lines were read. Raises EngineError for a file that ends early, a text line that is not
// quoted or a score that is not a whole number of 32 bits; the entries replaced before stay replaced.
void ReadScoreFile(std::string_view text, std::vector<HighScoreEntry>& entries);
// The file text of `entries`, texts made safe for the format.
std::string WriteScoreFile(const std::vector<HighScoreEntry>& entries);

// ---- engine context ----

// One image draw of the GUI as handed to the sprite batch.
struct GuiDraw {
    std::int32_t Texture = 0;
    std::int32_t SrcLeft = 0, SrcTop = 0, SrcRight = 0, SrcBottom = 0;
    float ScaleX = 1.0F, ScaleY = 1.0F;
    float X = 0.0F, Y = 0.0F;
    std::uint32_t Color = 0;
};

// The GUI part of the engine context. The hooks, when set, take the GUI's image draws and click sounds in
// place of the sprite batch and the sound slots (tests watch the GUI through them without a display).
struct GuiState {
    std::function<void(const GuiDraw&)> DrawHook;
    std::function<void(std::int32_t slot)> SoundHook;
};

struct GuiContext {
    // The calling thread's part.
    static GuiContext& Current();

    GuiState Gui;
};

}  // namespace pyl
