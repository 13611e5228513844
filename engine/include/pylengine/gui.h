// The in-game GUI drawn from textures: frames, tiles, buttons, check boxes, option buttons, texts, menu
// strips, menu bars and slider bars, and one modal message box with two buttons. Widgets are numbered per
// kind from 1 in the order they were added. Render draws every enabled widget through the sprite batch,
// handles the mouse polled by Scene::Begin and raises the frame's event, read afterwards with GetEvent.
// Each object keeps its own widgets; it reads the bitmap fonts, textures, mouse and sound slots of the
// engine context of the calling thread. Widget numbers outside their list are ignored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pylengine/export.h"

namespace pyl {

enum class PylGuiEventType : std::int32_t {
    eMsgBox = -1,
    eFrame = 0,
    eButton = 1,
    eCheckBox = 2,
    eOptionButton = 3,
    eMenuStrip = 4,
    eMenuBar = 5,
    eTile = 6,
    eSliderBar = 7,
};

enum class PylGuiTextAlign : std::int32_t { tCenter = 0, tLeft = 1, tRight = 2, tLeftWordWrap = 3 };

struct PylGuiEvent {
    bool eEventRaised = false;
    PylGuiEventType eEventType = PylGuiEventType::eFrame;
    std::int32_t eEventIndex = 0;
    std::int32_t eEventValue = 0;
};

struct PylGuiMouseOver {
    bool eMouseOverObject = false;
    PylGuiEventType eMouseOverType = PylGuiEventType::eFrame;
    std::int32_t eMouseOverIndex = 0;
    std::int32_t eMouseOverValue = 0;
    float eMouseOverXPos = 0.0F;
    float eMouseOverYpos = 0.0F;
    float eMouseOverWidth = 0.0F;
    float eMouseOverHeight = 0.0F;
};

struct PylGuiCount {
    std::int32_t eFrameCount = 0;
    std::int32_t eMenuStripCount = 0;
    std::int32_t eMenuBarCount = 0;
    std::int32_t eCheckBoxCount = 0;
    std::int32_t eOptionButtonCount = 0;
    std::int32_t eSliderBarCount = 0;
    std::int32_t eButtonCount = 0;
    std::int32_t eTileCount = 0;
    std::int32_t eTextCount = 0;
};

// A message box. Button and text positions are relative to the background's top-left corner; the fields
// marked "working" are overwritten by MessageBox and Render.
struct PylGuiMsgBoxConfig {
    std::int32_t id = 0;  // reported as eEventIndex when a button closes the box
    std::int32_t BackgroundTexture = 0;
    std::int32_t BackgroundWidth = 0;
    std::int32_t BackgroundHeight = 0;
    std::int32_t BackgroundSrcX = 0;
    std::int32_t BackgroundSrcY = 0;
    float BackgroundXpos = 0.0F;
    float BackgroundYpos = 0.0F;
    float BackgroundAlpha = 0.0F;
    std::int32_t Button1Texture = 0;
    std::int32_t Button1Width = 0;
    std::int32_t Button1Height = 0;
    std::int32_t Button1SrcXDown = 0;
    std::int32_t Button1SrcYDown = 0;
    std::int32_t Button1SrcXUp = 0;
    std::int32_t Button1SrcYUp = 0;
    std::int32_t Button1SrcXHover = 0;
    std::int32_t Button1SrcYHover = 0;
    float Button1Xpos = 0.0F;
    float Button1Ypos = 0.0F;
    std::int32_t Button1SrcX = 0;   // working: image shown now
    std::int32_t Button1SrcY = 0;   // working
    std::int32_t Button1State = 0;  // working: 1 while pressed
    std::int32_t Button2Texture = 0;
    std::int32_t Button2Width = 0;
    std::int32_t Button2Height = 0;
    std::int32_t Button2SrcXDown = 0;
    std::int32_t Button2SrcYDown = 0;
    std::int32_t Button2SrcXUp = 0;
    std::int32_t Button2SrcYUp = 0;
    std::int32_t Button2SrcXHover = 0;
    std::int32_t Button2SrcYHover = 0;
    float Button2Xpos = 0.0F;
    float Button2Ypos = 0.0F;
    std::int32_t Button2SrcX = 0;   // working
    std::int32_t Button2SrcY = 0;   // working
    std::int32_t Button2State = 0;  // working
    std::int32_t TextFontIndex = 0;
    float TextXpos = 0.0F;
    float TextYpos = 0.0F;
    float TextRed = 0.0F;
    float TextGreen = 0.0F;
    float TextBlue = 0.0F;
    std::string TextString;  // always word-wrapped
    float TextSpacing = 0.0F;
    float TextWrapWidth = 0.0F;
    std::int32_t TextWrapLineSpacing = 0;
    std::int32_t SoundChannel = 0;  // played when a button closes the box; 0 or less: none
};

struct GuiWidgets;

class PYL_API Gui {
public:
    Gui();
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    void AddButton(std::int32_t texture, std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t srcXUp,
                   std::int32_t srcYUp, std::int32_t srcXDown, std::int32_t srcYDown, std::int32_t srcXHover,
                   std::int32_t srcYHover, float xpos, float ypos, float scaled = 1.0F, std::int32_t soundChannel = 0,
                   std::int32_t frameId = 0, float red = 255.0F, float green = 255.0F, float blue = 255.0F,
                   bool enabled = true);
    // Shows the message box described by a copy of `config` (replacing one already shown).
    void MessageBox(const PylGuiMsgBoxConfig& config);
    // Changes a tile: a Long argument below 0, a position or scale of exactly -1 and an alpha of -1 or less
    // keep their fields; `enabled` is always stored.
    void SetTile(std::int32_t index, std::int32_t texture = -1, std::int32_t srcX = -1, std::int32_t srcY = -1,
                 std::int32_t srcWidth = -1, std::int32_t srcHeight = -1, float xpos = -1.0F, float ypos = -1.0F,
                 float scaled = -1.0F, float alpha = -1.0F, std::int32_t frameId = -1, bool enabled = false);
    void AddTile(std::int32_t texture, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                 std::int32_t srcHeight, float xpos, float ypos, float scaled = 1.0F, float alpha = 255.0F,
                 std::int32_t frameId = 0, bool enabled = true);
    // `value` is stored as given; the on image shows only for exactly 1.
    void AddCheckBox(std::int32_t texture, std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t srcXOn,
                     std::int32_t srcYOn, std::int32_t srcXOff, std::int32_t srcYOff, float xpos, float ypos,
                     std::int32_t value = 0, float scaled = 1.0F, std::int32_t soundChannel = 0,
                     std::int32_t frameId = 0, bool enabled = true);
    [[nodiscard]] float FrameX(std::int32_t index) const;
    [[nodiscard]] float FrameY(std::int32_t index) const;
    void FrameY(std::int32_t index, float value);
    void FrameX(std::int32_t index, float value);
    // Changes a frame with the keep rules of SetTile (colours and alpha kept at -1 or less).
    void SetFrame(std::int32_t index, std::int32_t texture = -1, std::int32_t srcX = -1, std::int32_t srcY = -1,
                  std::int32_t width = -1, std::int32_t height = -1, float xpos = -1.0F, float ypos = -1.0F,
                  std::int32_t drawWidth = -1, std::int32_t drawHeight = -1, std::int32_t frameId = -1,
                  float alpha = -1.0F, float red = -1.0F, float green = -1.0F, float blue = -1.0F, bool enabled = true);
    // A frame cut from a 3 x 3 grid of `width` x `height` texels; its middle spans drawWidth x drawHeight
    // cells.
    void AddFrame(std::int32_t texture, std::int32_t srcX, std::int32_t srcY, std::int32_t width, std::int32_t height,
                  float xpos, float ypos, std::int32_t drawWidth, std::int32_t drawHeight, std::int32_t frameId = 0,
                  float alpha = 255.0F, float red = 255.0F, float green = 255.0F, float blue = 255.0F,
                  bool enabled = true);
    // When `value` is true the other option buttons of `group` are switched off.
    void AddOptionButton(std::int32_t texture, std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t srcXOn,
                         std::int32_t srcYOn, std::int32_t srcXOff, std::int32_t srcYOff, float xpos, float ypos,
                         bool value = true, float scaled = 1.0F, std::int32_t group = 1, std::int32_t soundChannel = 0,
                         std::int32_t frameId = 0, bool enabled = true);
    void AddText(std::int32_t fontIndex, std::string_view text, float xpos, float ypos, float scaled = 1.0F,
                 float red = 255.0F, float green = 255.0F, float blue = 255.0F, float spacing = 2.0F,
                 PylGuiTextAlign alignment = PylGuiTextAlign::tLeft, float wrapWidth = 100.0F,
                 std::int32_t wrapLineSpacing = 1, std::int32_t frameId = 0, bool enabled = true);
    // The whole GUI: while disabled nothing is drawn, tested or reported.
    void Enabled(bool value);
    [[nodiscard]] bool Enabled() const;
    // The event of the latest Render, and the most recently raised one; all zero while disabled.
    [[nodiscard]] PylGuiEvent GetEvent() const;
    [[nodiscard]] PylGuiEvent GetLastEvent() const;
    // Limited to 0 to 1.
    void CheckBoxValue(std::int32_t index, std::int32_t value);
    [[nodiscard]] std::int32_t CheckBoxValue(std::int32_t index) const;
    [[nodiscard]] bool OptionButtonValue(std::int32_t index) const;
    // Draws the GUI and handles the mouse; `mouseButton1Clicked` is true in the frame mouse button 1 went
    // down (Mouse::Button1PressedOnce suits it).
    void Render(bool mouseButton1Clicked);
    // The enabled widget under the mouse (texts and the message box are never reported).
    [[nodiscard]] PylGuiMouseOver MouseOver();
    void AddMenuStrip(std::int32_t texture, std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t srcX,
                      std::int32_t srcY, std::int32_t srcXHover, std::int32_t srcYHover, std::int32_t sections,
                      float xpos, float ypos, bool horizontal = true, float scaled = 1.0F,
                      std::int32_t soundChannel = 0, std::int32_t frameId = 0, bool enabled = true);
    void AddMenuBar(std::int32_t texture, std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t srcX,
                    std::int32_t srcY, std::int32_t srcXHover, std::int32_t srcYHover, std::int32_t srcXSelected,
                    std::int32_t srcYSelected, std::int32_t sections, float xpos, float ypos, bool horizontal = true,
                    std::int32_t defaultValue = 1, float scaled = 1.0F, std::int32_t soundChannel = 0,
                    std::int32_t frameId = 0, bool slider = false, bool enabled = true);
    void AddSliderBar(std::int32_t texture, std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t srcX,
                      std::int32_t srcY, std::int32_t srcXMarker, std::int32_t srcYMarker, std::int32_t srcXMarkerWidth,
                      std::int32_t srcYMarkerHeight, float xpos, float ypos, bool horizontal = true,
                      std::int32_t defaultValue = 1, float scaled = 1.0F, std::int32_t frameId = 0,
                      bool enabled = true);
    // Removes every widget and hides the message box.
    void Reset();
    // Limited to 1 to the bar's sections.
    void MenuBarValue(std::int32_t index, std::int32_t value);
    // Limited to 1 to the bar's length in texels.
    void SliderBarValue(std::int32_t index, std::int32_t value);
    [[nodiscard]] std::int32_t SliderBarValue(std::int32_t index) const;
    [[nodiscard]] std::int32_t MenuBarValue(std::int32_t index) const;
    // True switches the other option buttons of its group off; false changes only this one.
    void OptionButtonValue(std::int32_t index, bool value);
    // Replaces the text (an empty one too) and measures it again.
    void TextString(std::int32_t index, std::string_view value);
    [[nodiscard]] std::string TextString(std::int32_t index) const;
    // Changes a text with the keep rules of SetTile (an empty text keeps it) and measures it again.
    void SetText(std::int32_t index, std::string_view text = "", float xpos = -1.0F, float ypos = -1.0F,
                 float scaled = -1.0F, float red = -1.0F, float green = -1.0F, float blue = -1.0F,
                 float spacing = -1.0F, std::int32_t alignment = -1, float wrapWidth = -1.0F,
                 std::int32_t wrapLineSpacing = -1, std::int32_t frameId = -1, bool enabled = false);
    [[nodiscard]] PylGuiCount Count() const;

private:
    std::unique_ptr<GuiWidgets> w_;
};

}  // namespace pyl
