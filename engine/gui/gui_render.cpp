// Gui::Render and Gui::MouseOver: drawing the widgets and the message box in their fixed order, the hit
// tests against the mouse polled by Scene::Begin, the button machines and the events.
#include <algorithm>
#include <array>
#include <string>

#include "audio/audio_context.h"
#include "audio/sound_state.h"
#include "gui/gui_state.h"
#include "gui/gui_widgets.h"
#include "input/input_state.h"
#include "pylengine/gui.h"
#include "pylengine/numeric.h"
#include "render/draw_state.h"
#include "render/font_table.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

constexpr std::int32_t kSrcAlpha = 5;
constexpr std::int32_t kInvSrcAlpha = 6;

// Where a pass sends its images and click sounds: to the hooks when they are set, else to the sprite batch
// and the sound slots.
struct Outputs {
    // The references point at the current contexts, which Gui::Render looks up anew for each pass.
    const GuiState& Hooks;
    RenderContext& Render;
    SoundState& Sound;
};

// One image through the hook or the sprite batch: the blend pair 5 / 6, the source rectangle, the scale
// and the translation already cut to whole pixels.
void DrawImage(const Outputs& out, const GuiDraw& d, std::int32_t sourceMode = kSrcAlpha,
               std::int32_t destinationMode = kInvSrcAlpha) {
    // A set hook takes the place of the whole drawing path: it gets the image even when the
    // texture slot is empty, and no blend state or sprite batch is touched.
    if (out.Hooks.DrawHook) {
        out.Hooks.DrawHook(d);
        return;
    }
    gfx::Texture* texture = SlotTextureOrNull(out.Render.Textures, d.Texture);
    // An empty texture slot draws nothing, and the blend states stay as they were.
    if (texture == nullptr) return;
    SetBlendStates(out.Render, sourceMode, destinationMode);
    // The arguments are written into the render context's shared record and passed from there, so
    // the record holds the values of the latest image.
    SpriteDrawArgs& args = out.Render.DrawArgs;
    args.SrcRect = {d.SrcLeft, d.SrcTop, d.SrcRight, d.SrcBottom};
    args.Scaling = {d.ScaleX, d.ScaleY};
    // The middle of the scaled image: 64 source pixels at scale 2 give 64. The angle passed below
    // is 0, so it does not move the image.
    args.RotationCenter = {static_cast<float>(d.SrcRight - d.SrcLeft) / 2.0F * d.ScaleX,
                           static_cast<float>(d.SrcBottom - d.SrcTop) / 2.0F * d.ScaleY};
    args.Translation = {d.X, d.Y};
    CheckGraphics(RequireSpriteBatch(out.Render.Graphics)
                      .Draw(texture, &args.SrcRect, args.Scaling, args.RotationCenter, 0.0F, args.Translation, d.Color),
                  "SpriteBatch.Draw");
}

// Fills the drawing record that both the hook and the sprite batch use; nothing is drawn here.
GuiDraw Image(std::int32_t texture, std::int32_t srcX, std::int32_t srcY, std::int32_t width, std::int32_t height,
              float x, float y, float alpha, float scaleX, float scaleY, float red, float green, float blue) {
    GuiDraw d;
    d.Texture = texture;
    d.SrcLeft = srcX;
    d.SrcTop = srcY;
    // Added as double and then limited, because a corner near the largest 32-bit value plus a
    // width would overflow as integers.
    d.SrcRight = SaturateToInt32(static_cast<double>(srcX) + width);
    d.SrcBottom = SaturateToInt32(static_cast<double>(srcY) + height);
    d.ScaleX = scaleX;
    d.ScaleY = scaleY;
    d.X = static_cast<float>(Int(x));
    d.Y = static_cast<float>(Int(y));
    d.Color = TextColor(alpha, red, green, blue);
    return d;
}

// An image with its top-left corner at the whole-pixel position of (x, y).
void DrawGuiImage(const Outputs& out, std::int32_t texture, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                  std::int32_t height, float x, float y, float alpha, float scale, float red = 255.0F,
                  float green = 255.0F, float blue = 255.0F) {
    // One scale serves both directions here; Frames calls Image itself, since its edges stretch in
    // one direction only.
    DrawImage(out, Image(texture, srcX, srcY, width, height, x, y, alpha, scale, scale, red, green, blue));
}

// An image centred on (x, y).
void DrawGuiImageCentred(const Outputs& out, std::int32_t texture, std::int32_t srcX, std::int32_t srcY,
                         std::int32_t width, std::int32_t height, float x, float y, float scale) {
    // The scaled size is rounded before it is halved, so the corner sits a whole number of pixels
    // from the centre: 16 wide at scale 1.5 gives 24, and the image starts 12 to the left of x.
    const double halfW = Fix(Round(static_cast<double>(width) * scale) / 2.0);
    const double halfH = Fix(Round(static_cast<double>(height) * scale) / 2.0);
    DrawImage(out, Image(texture, srcX, srcY, width, height, static_cast<float>(x - halfW),
                         static_cast<float>(y - halfH), 255.0F, scale, scale, 255.0F, 255.0F, 255.0F));
}

// Slots of 0 or below mean that the widget has no sound. A set hook replaces playing.
void ClickSound(const Outputs& out, std::int32_t slot) {
    if (slot <= 0) return;
    if (out.Hooks.SoundHook) {
        out.Hooks.SoundHook(slot);
        return;
    }
    PlaySoundBufferAt(out.Sound, slot, false, 0);
}

// A snapshot of what the hit tests need, so that one pass or query works on a single reading
// throughout.
struct Mouse {
    float X = 0.0F;
    float Y = 0.0F;
    bool Button1Down = false;
    bool ButtonsLost = false;  // released by a lost focus or a failed read, not by the player
};

// The top bit of the first button's state byte says whether it is held; the other bits are
// ignored.
Mouse ReadMouse(const MouseState& m) {
    return {m.X, m.Y, (m.ButtonStates[0] & 0x80U) != 0, m.ButtonsLost};
}

// The mouse as a 1 x 1 box against (x, y, width, height): x to x + width - 1 across.
bool InBox(const Mouse& mouse, float x, float y, float width, float height) {
    // Both ends count: a box at 10 with width 20 covers 10 to 29. A width or height below 1 can
    // never be hit, which also rules out widgets of scale 0.
    return mouse.X >= x && mouse.X <= x + width - 1.0F && mouse.Y >= y && mouse.Y <= y + height - 1.0F;
}

// Writes DrawX and DrawY from the widget's own position, offset by its frame's own position.
template <typename T>
void Resolve(const GuiWidgets& w, T& widget) {
    // Run before a widget is drawn or tested, in Render and MouseOver alike, so neither relies on
    // the other having run first.
    widget.DrawX = widget.Xpos;
    widget.DrawY = widget.Ypos;
    if (widget.FrameID >= 1) {
        // A frame at 100 puts a widget at 10 on 110. The frame need not be enabled for this, and
        // an unknown frame number leaves the widget at its own position. The frame's Xpos is read,
        // not its DrawX, so the order in which frames are resolved does not matter.
        if (const GuiFrame* frame = WidgetAt(w.Frames, widget.FrameID)) {
            widget.DrawX = frame->Xpos + widget.Xpos;
            widget.DrawY = frame->Ypos + widget.Ypos;
        }
    }
}

// One run of Gui::Render. Each list is drawn and tested against the mouse in the same loop, and
// hits change the widgets and the stored events directly.
class Pass {
public:
    Pass(GuiWidgets& w, bool clicked, const Mouse& mouse, const Outputs& out)
        : w_(w), clicked_(clicked), mouse_(mouse), out_(out) {}

    // The order is the stacking order: what is drawn later covers what came before. It also
    // decides between events, because a later one in the same pass replaces an earlier one.
    void Run() {
        Frames();
        Tiles();
        MenuStrips();
        MenuBars();
        SliderBars();
        OptionButtons();
        CheckBoxes();
        Buttons();
        Texts();
        // Last, so that the box lies on top. It also means the release that closes it cannot reach
        // a widget beneath, as those were passed over while it was still shown.
        if (w_.MessageBoxShown) MessageBox();
    }

private:
    // No widget under a shown message box is hovered, pressed or clicked.
    bool OverWidget(float x, float y, float width, float height) const {
        return !w_.MessageBoxShown && InBox(mouse_, x, y, width, height);
    }

    // The box is the scaled source size: 50 pixels at scale 2 cover 100. Resolve must have set
    // DrawX and DrawY first.
    template <typename T>
    bool OverBox(const T& widget) const {
        return OverWidget(widget.DrawX, widget.DrawY, static_cast<float>(widget.SrcWidth) * widget.Scaled,
                          static_cast<float>(widget.SrcHeight) * widget.Scaled);
    }

    // Stores one event, with the widget's number from 1 or, for the message box, its id. The copy
    // in LastEvent outlives the clearing of the current one at the next Render.
    void Raise(PylGuiEventType type, std::int32_t index, std::int32_t value) {
        w_.CurrentEvent = {true, type, index, value};
        w_.LastEvent = w_.CurrentEvent;
    }

    // Builds a frame from a 3 by 3 grid of source pieces: corners keep their size, edges stretch
    // along one direction and the middle along both. Frames raise no events here.
    void Frames() {
        for (GuiFrame& f : w_.Frames) {
            if (!f.Enabled) continue;
            Resolve(w_, f);
            const std::int32_t cw = f.CornerWidth;
            const std::int32_t ch = f.CornerHeight;
            const float dw = static_cast<float>(f.DrawWidth);
            const float dh = static_cast<float>(f.DrawHeight);
            const float x = f.DrawX;
            const float y = f.DrawY;
            // The middle begins one corner in and spans dw corners. With corners of 16 and a
            // DrawWidth of 10 it is 160 wide, and the right column starts at x + 16 + 160 = x +
            // 176.
            const float right = x + (dw + 1.0F) * static_cast<float>(cw);
            const float bottom = y + (dh + 1.0F) * static_cast<float>(ch);
            // col and row choose the source piece, px and py its place, sx and sy its stretch. The
            // source corner is computed in double and limited, so large values do not overflow.
            const auto piece = [&](std::int32_t col, std::int32_t row, float px, float py, float sx, float sy) {
                DrawImage(out_, Image(f.Texture, SaturateToInt32(f.SrcX + static_cast<double>(col) * cw),
                                      SaturateToInt32(f.SrcY + static_cast<double>(row) * ch), cw, ch, px, py, f.Alpha,
                                      sx, sy, f.Red, f.Green, f.Blue));
            };
            const float xc = x + static_cast<float>(cw);
            const float yc = y + static_cast<float>(ch);
            // The source piece is one corner wide, so scaling it by dw fills exactly the gap
            // between the left and right columns.
            piece(1, 1, xc, yc, dw, dh);
            piece(1, 0, xc, y, dw, 1.0F);
            piece(1, 2, xc, bottom, dw, 1.0F);
            piece(0, 1, x, yc, 1.0F, dh);
            piece(2, 1, right, yc, 1.0F, dh);
            piece(0, 0, x, y, 1.0F, 1.0F);
            piece(2, 0, right, y, 1.0F, 1.0F);
            piece(0, 2, x, bottom, 1.0F, 1.0F);
            piece(2, 2, right, bottom, 1.0F, 1.0F);
        }
    }

    // Tiles are only drawn; the mouse finds them through MouseOver.
    void Tiles() {
        for (GuiTile& t : w_.Tiles) {
            if (!t.Enabled) continue;
            Resolve(w_, t);
            DrawGuiImage(out_, t.Texture, t.SrcX, t.SrcY, t.SrcWidth, t.SrcHeight, t.DrawX, t.DrawY, t.Alpha, t.Scaled);
        }
    }

    // Draws the whole strip and then the hover image of the section under the mouse over it. The
    // click comes from Render's caller, and the strip remembers no selection.
    void MenuStrips() {
        for (std::size_t i = 0; i < w_.MenuStrips.size(); ++i) {
            GuiMenuStrip& m = w_.MenuStrips[i];
            if (!m.Enabled) continue;
            Resolve(w_, m);
            DrawWhole(m);
            std::int32_t s = 0;
            if (!SectionUnderMouse(m, s)) continue;
            DrawSection(m, m.SrcXHover, m.SrcYHover, s);
            if (clicked_) {
                // s counts from 0, while events name strips and sections from 1.
                Raise(PylGuiEventType::eMenuStrip, static_cast<std::int32_t>(i) + 1, s + 1);
                ClickSound(out_, m.SoundChannel);
            }
        }
    }

    // Two ways of working: a plain bar selects a section on a click, and a slider follows the
    // mouse for as long as the button is held on it.
    void MenuBars() {
        for (std::size_t i = 0; i < w_.MenuBars.size(); ++i) {
            GuiMenuBar& m = w_.MenuBars[i];
            if (!m.Enabled) continue;
            Resolve(w_, m);
            DrawWhole(m);
            const std::int32_t number = static_cast<std::int32_t>(i) + 1;
            std::int32_t s = 0;
            if (!m.Slider) {
                // Value counts from 1 and sections from 0. Drawn before the hover image, so the
                // hovered section covers the selected one.
                DrawSection(m, m.SrcXSelected, m.SrcYSelected, SaturateToInt32(m.Value - 1.0));
                if (!SectionUnderMouse(m, s)) continue;
                DrawSection(m, m.SrcXHover, m.SrcYHover, s);
                if (clicked_) {
                    Raise(PylGuiEventType::eMenuBar, number, s + 1);
                    // The selected section has already been drawn in this pass, so the new one is
                    // shown as selected from the next frame on.
                    m.Value = s + 1;
                    ClickSound(out_, m.SoundChannel);
                }
            } else if (mouse_.Button1Down && SectionUnderMouse(m, s)) {
                // While held, the section under the mouse shows the hover image in place of the
                // selected one.
                DrawSection(m, m.SrcXHover, m.SrcYHover, s);
                // Raised again in each frame while the button stays down, even if the section is
                // the same. No click sound is played on this path.
                Raise(PylGuiEventType::eMenuBar, number, s + 1);
                m.Value = s + 1;
            } else {
                DrawSection(m, m.SrcXSelected, m.SrcYSelected, SaturateToInt32(m.Value - 1.0));
            }
        }
    }

    // Draws the bar, takes a new value while the mouse is held on it, and then puts the marker at
    // that value, so the marker follows within the same frame. The event repeats in each frame of
    // the hold.
    void SliderBars() {
        for (std::size_t i = 0; i < w_.SliderBars.size(); ++i) {
            GuiSliderBar& b = w_.SliderBars[i];
            if (!b.Enabled) continue;
            Resolve(w_, b);
            DrawGuiImage(out_, b.Texture, b.SrcX, b.SrcY, b.SrcWidth, b.SrcHeight, b.DrawX, b.DrawY, 255.0F, b.Scaled);
            if (mouse_.Button1Down && OverBox(b)) {
                // Inside the box the scale is above 0, so the division is safe.
                const float along = b.Horizontal ? mouse_.X - b.DrawX : mouse_.Y - b.DrawY;
                // Screen distance turned back into source pixels: 41 pixels along a bar of scale 2
                // give 20, and the value becomes 21.
                const std::int32_t p = Int(static_cast<double>(along / b.Scaled));
                b.Value = SaturateToInt32(p + 1.0);
                Raise(PylGuiEventType::eSliderBar, static_cast<std::int32_t>(i) + 1, b.Value);
            }
            // The way back from value to screen: value 21 at scale 2 and step 1 puts the marker's
            // centre 40 pixels along the bar.
            const float offset = static_cast<float>(b.Value - 1.0) * b.Step * b.Scaled;
            // Along the bar the marker's centre follows the value; across it the marker stays in
            // the middle.
            const float cx =
                b.Horizontal ? b.DrawX + offset : b.DrawX + static_cast<float>(b.SrcWidth) * b.Scaled / 2.0F;
            const float cy =
                b.Horizontal ? b.DrawY + static_cast<float>(b.SrcHeight) * b.Scaled / 2.0F : b.DrawY + offset;
            DrawGuiImageCentred(out_, b.Texture, b.SrcXMarker, b.SrcYMarker, b.SrcXMarkerWidth, b.SrcYMarkerHeight, cx,
                                cy, b.Scaled);
        }
    }

    // A click selects and never deselects: clicking a selected button raises the event again but
    // changes nothing.
    void OptionButtons() {
        for (std::size_t i = 0; i < w_.OptionButtons.size(); ++i) {
            GuiOptionButton& o = w_.OptionButtons[i];
            if (!o.Enabled) continue;
            Resolve(w_, o);
            if (clicked_ && OverBox(o)) {
                // Tested before the button is switched on, so the sound is played only when the
                // click changes the selection.
                if (!o.Value) ClickSound(out_, o.SoundChannel);
                SetOptionButton(w_, static_cast<std::int32_t>(i) + 1, true);
                Raise(PylGuiEventType::eOptionButton, static_cast<std::int32_t>(i) + 1, 1);
            }
            DrawGuiImage(out_, o.Texture, o.CurrentSrcX, o.CurrentSrcY, o.SrcWidth, o.SrcHeight, o.DrawX, o.DrawY,
                         255.0F, o.Scaled);
        }
    }

    void CheckBoxes() {
        for (std::size_t i = 0; i < w_.CheckBoxes.size(); ++i) {
            GuiCheckBox& c = w_.CheckBoxes[i];
            if (!c.Enabled) continue;
            Resolve(w_, c);
            if (clicked_ && OverBox(c)) {
                const std::int32_t number = static_cast<std::int32_t>(i) + 1;
                ClickSound(out_, c.SoundChannel);
                // ^ 1 swaps 0 and 1, and SetCheckBox refreshes the image before it is drawn below.
                SetCheckBox(w_, number, c.Value ^ 1);
                // Read after the change through the same reference, so the event carries the new
                // value.
                Raise(PylGuiEventType::eCheckBox, number, c.Value);
            }
            DrawGuiImage(out_, c.Texture, c.CurrentSrcX, c.CurrentSrcY, c.SrcWidth, c.SrcHeight, c.DrawX, c.DrawY,
                         255.0F, c.Scaled);
        }
    }

    // Buttons work out their own clicks from press and release and do not use the click passed to
    // Render. Held over a button, Pressed becomes 1; the next frame with the mouse up and still
    // over it raises the event. Moving off while holding sets Pressed to 0, which cancels the
    // click.
    void Buttons() {
        for (std::size_t i = 0; i < w_.Buttons.size(); ++i) {
            GuiButton& b = w_.Buttons[i];
            if (!b.Enabled) continue;
            Resolve(w_, b);
            const bool over = OverBox(b);
            // Asks for the up image at the end; it is cleared where the down or hover image is
            // wanted instead.
            bool up = true;
            if (mouse_.Button1Down) {
                b.Pressed = over ? 1 : 0;
                up = !over;
            } else if (mouse_.ButtonsLost) {
                // Checked before the click test: a button that counts as released because the
                // focus went away must not act as a click, even with the mouse still over it.
                b.Pressed = 0;
            } else if (over && b.Pressed == 1) {
                // Released over itself: a click. The event keeps the value of the previous one.
                w_.CurrentEvent.eEventRaised = true;
                w_.CurrentEvent.eEventType = PylGuiEventType::eButton;
                w_.CurrentEvent.eEventIndex = static_cast<std::int32_t>(i) + 1;
                w_.LastEvent = w_.CurrentEvent;
                // Cleared at once, so one release gives one click. This frame shows the up image,
                // and the hover image follows in the next.
                b.Pressed = 0;
                ClickSound(out_, b.SoundChannel);
            } else if (over) {
                b.CurrentSrcX = b.SrcXHover;
                b.CurrentSrcY = b.SrcYHover;
                up = false;
            } else {
                // Let go somewhere else: the press is dropped.
                b.Pressed = 0;
            }
            if (mouse_.Button1Down && over) {
                b.CurrentSrcX = b.SrcXDown;
                b.CurrentSrcY = b.SrcYDown;
            } else if (up) {
                b.CurrentSrcX = b.SrcXUp;
                b.CurrentSrcY = b.SrcYUp;
            }
            DrawGuiImage(out_, b.Texture, b.CurrentSrcX, b.CurrentSrcY, b.SrcWidth, b.SrcHeight, b.DrawX, b.DrawY,
                         255.0F, b.Scaled, b.Red, b.Green, b.Blue);
        }
    }

    // Draws the texts by alignment, without any hit test. One-line texts are placed by the width
    // that Gui measured when the text was set.
    void Texts() {
        for (GuiText& t : w_.Texts) {
            if (!t.Enabled) continue;
            Resolve(w_, t);
            const auto draw = [&](std::string_view line, float x, float y) {
                DrawText(t.FontIndex, line, x, y, t.Spacing, t.Scaled, t.Red, t.Green, t.Blue);
            };
            switch (t.Alignment) {
                case 0:
                    // Centred on DrawX: a width of 80 at 200 starts at 160. Right-aligned text, in
                    // case 2, would start at 120.
                    draw(t.Text, t.DrawX - t.TextWidth / 2.0F, t.DrawY);
                    break;
                case 1:
                    draw(t.Text, t.DrawX, t.DrawY);
                    break;
                case 2:
                    draw(t.Text, t.DrawX - t.TextWidth, t.DrawY);
                    break;
                case 3: {
                    // The distance from one line to the next: the scaled font height plus the
                    // extra spacing, which is not scaled.
                    const float pitch = static_cast<float>(t.WrapLineSpacing) +
                                        GetGuiFontHeight(out_.Render.Fonts, t.FontIndex, t.Scaled, 1.0F);
                    // Wrapped afresh in each pass from the stored text, so a new text, scale or
                    // wrap width takes effect without further steps.
                    DrawLines(WrapGuiText(out_.Render.Fonts, t.FontIndex, t.Text, t.Spacing, t.Scaled, t.WrapWidth),
                              pitch, [&](std::string_view line, float dy) { draw(line, t.DrawX, t.DrawY + dy); });
                    break;
                }
                // Other alignment values, which SetText can store, draw nothing.
                default:
                    break;
            }
        }
    }

    // Draws the background, the wrapped text and the two buttons. The positions were made absolute
    // by Gui::MessageBox, so no frame offset is applied, and everything is drawn at scale 1.
    void MessageBox() {
        PylGuiMsgBoxConfig& box = w_.MessageBoxConfig;
        DrawGuiImage(out_, box.BackgroundTexture, box.BackgroundSrcX, box.BackgroundSrcY, box.BackgroundWidth,
                     box.BackgroundHeight, box.BackgroundXpos, box.BackgroundYpos, box.BackgroundAlpha, 1.0F);
        const float pitch = static_cast<float>(box.TextWrapLineSpacing) +
                            GetGuiFontHeight(out_.Render.Fonts, box.TextFontIndex, 1.0F, 1.0F);
        DrawLines(
            WrapGuiText(out_.Render.Fonts, box.TextFontIndex, box.TextString, box.TextSpacing, 1.0F, box.TextWrapWidth),
            pitch, [&](std::string_view line, float dy) {
                DrawText(box.TextFontIndex, line, box.TextXpos, box.TextYpos + dy, box.TextSpacing, 1.0F, box.TextRed,
                         box.TextGreen, box.TextBlue);
            });
        // The last three arguments are passed by reference, so that each button keeps its image
        // and pressed state in the configuration from frame to frame.
        BoxButton(1, box.Button1Texture, box.Button1Width, box.Button1Height, box.Button1SrcXDown, box.Button1SrcYDown,
                  box.Button1SrcXUp, box.Button1SrcYUp, box.Button1SrcXHover, box.Button1SrcYHover, box.Button1Xpos,
                  box.Button1Ypos, box.Button1SrcX, box.Button1SrcY, box.Button1State);
        BoxButton(2, box.Button2Texture, box.Button2Width, box.Button2Height, box.Button2SrcXDown, box.Button2SrcYDown,
                  box.Button2SrcXUp, box.Button2SrcYUp, box.Button2SrcXHover, box.Button2SrcYHover, box.Button2Xpos,
                  box.Button2Ypos, box.Button2SrcX, box.Button2SrcY, box.Button2State);
    }

    // Handles one button of the box by the same press-then-release steps as Buttons.
    void BoxButton(std::int32_t number, std::int32_t texture, std::int32_t width, std::int32_t height,
                   std::int32_t downX, std::int32_t downY, std::int32_t upX, std::int32_t upY, std::int32_t hoverX,
                   std::int32_t hoverY, float x, float y, std::int32_t& srcX, std::int32_t& srcY, std::int32_t& state) {
        // Tests the box directly, because OverWidget answers false for as long as the message box
        // is shown.
        const bool over = InBox(mouse_, x, y, static_cast<float>(width), static_cast<float>(height));
        const auto show = [&](std::int32_t sx, std::int32_t sy) {
            srcX = sx;
            srcY = sy;
        };
        if (mouse_.Button1Down) {
            state = over ? 1 : 0;
            over ? show(downX, downY) : show(upX, upY);
        } else if (over && state == 1) {
            // The index is the id given by the caller and the value is 1 or 2 for the button, so
            // one handler can tell several boxes apart.
            Raise(PylGuiEventType::eMsgBox, w_.MessageBoxConfig.id, number);
            // The box is still finished in this pass and is gone from the next frame on.
            w_.MessageBoxShown = false;
            show(upX, upY);
            state = 0;
            ClickSound(out_, w_.MessageBoxConfig.SoundChannel);
        } else if (over) {
            show(hoverX, hoverY);
        } else {
            show(upX, upY);
            state = 0;
        }
        DrawGuiImage(out_, texture, srcX, srcY, width, height, x, y, 255.0F, 1.0F);
    }

    // Splits wrapped text at its line breaks and hands over each line with its distance from the
    // first: two lines with a pitch of 20 come at 0 and 20. An empty text gives one empty line.
    template <typename Draw>
    static void DrawLines(const std::string& wrapped, float pitch, const Draw& draw) {
        std::size_t start = 0;
        for (std::int32_t n = 0;; ++n) {
            // Without another break, find returns npos, the largest size_t; the minimum turns it
            // into the end of the text, which also ends the loop.
            const std::size_t end = std::min(wrapped.find(kGuiLineBreak, start), wrapped.size());
            draw(std::string_view(wrapped).substr(start, end - start), static_cast<float>(n) * pitch);
            if (end == wrapped.size()) break;
            start = end + 1;
        }
    }

    // Opaque glyphs tinted by the colour, blended by source alpha; only the pen's x is cut to whole pixels.
    void DrawText(std::int32_t fontIndex, std::string_view text, float x, float y, float spacing, float scale,
                  float red, float green, float blue) {
        w_.GlyphColor = TextColor(255.0F, red, green, blue);
        // A missing font draws nothing, though the glyph colour has been stored by then.
        const FontRecord* font = FindFont(out_.Render.Fonts, fontIndex);
        if (font == nullptr) return;
        float pen = x;
        for (const char c : text) {
            const std::size_t g = GlyphOf(c);
            // Characters without a glyph are skipped and take up no room.
            if (g == 0) continue;
            GuiDraw d;
            d.Texture = font->TextureIndex;
            d.SrcLeft = font->SrcX[g];
            d.SrcTop = font->SrcY[g];
            d.SrcRight = SaturateToInt32(static_cast<double>(font->SrcX[g]) + font->Width[g]);
            d.SrcBottom = SaturateToInt32(static_cast<double>(font->SrcY[g]) + font->Height);
            d.ScaleX = scale;
            d.ScaleY = scale;
            // Only the drawn position is cut; pen keeps its fraction, so errors do not add up.
            // With glyphs 10.5 pixels apart, the third is drawn at 21, not at 20.
            d.X = static_cast<float>(Int(pen));
            d.Y = y;
            d.Color = w_.GlyphColor;
            DrawGlyph(d);
            // Spacing is scaled together with the glyph: width 7 and spacing 1 at scale 1.5 move
            // the pen by 12.
            pen += (static_cast<float>(font->Width[g]) + spacing) * scale;
        }
    }

    void DrawGlyph(const GuiDraw& d) const {
        // Glyphs turn about their top-left corner (they are never turned, so the centre is only recorded).
        if (out_.Hooks.DrawHook) {
            out_.Hooks.DrawHook(d);
            return;
        }
        gfx::Texture* texture = SlotTextureOrNull(out_.Render.Textures, d.Texture);
        if (texture == nullptr) return;
        SetBlendStates(out_.Render, kSrcAlpha, kInvSrcAlpha);
        SpriteDrawArgs& args = out_.Render.DrawArgs;
        args.SrcRect = {d.SrcLeft, d.SrcTop, d.SrcRight, d.SrcBottom};
        args.Scaling = {d.ScaleX, d.ScaleY};
        args.RotationCenter = {0.0F, 0.0F};
        args.Translation = {d.X, d.Y};
        CheckGraphics(
            RequireSpriteBatch(out_.Render.Graphics)
                .Draw(texture, &args.SrcRect, args.Scaling, args.RotationCenter, 0.0F, args.Translation, d.Color),
            "SpriteBatch.Draw");
    }

    void DrawWhole(const GuiMenuStrip& m) {
        DrawGuiImage(out_, m.Texture, m.SrcX, m.SrcY, m.SrcWidth, m.SrcHeight, m.DrawX, m.DrawY, 255.0F, m.Scaled);
    }

    // The section (0-based) under the mouse; false when the mouse is off the strip or it has no sections.
    bool SectionUnderMouse(const GuiMenuStrip& m, std::int32_t& s) const {
        // Also false while the message box is shown, through OverBox.
        if (m.Sections < 1 || !OverBox(m)) return false;
        const float size = m.SectionSize * m.Scaled;
        // Guards the division below; written with a negation so that a NaN size is refused too.
        if (!(size > 0.0F)) return false;
        // Measured from the strip's drawn start: 250 pixels along a strip with sections of 100 is
        // section 2, the third.
        const float along = m.Horizontal ? mouse_.X - m.DrawX : mouse_.Y - m.DrawY;
        // Single-precision rounding at the far edge must not name a section past the last.
        s = std::min(Int(static_cast<double>(along / size)), m.Sections - 1);
        return true;
    }

    // Section k of the image at (srcLeft, srcTop): its share of the source, drawn over its place.
    void DrawSection(const GuiMenuStrip& m, std::int32_t srcLeft, std::int32_t srcTop, std::int32_t k) const {
        // Without sections there is nothing to highlight, and the shares below would divide by
        // zero.
        if (m.Sections < 1) return;
        const float place = static_cast<float>(k) * m.SectionSize * m.Scaled;
        if (m.Horizontal) {
            // The start is rounded from the exact multiple, not added up from rounded shares: 100
            // pixels in 3 sections start at 0, 33 and 67, each 33 wide.
            const double share = static_cast<double>(m.SrcWidth) / m.Sections;
            DrawGuiImage(out_, m.Texture, Round(srcLeft + k * share), srcTop, Round(share), m.SrcHeight,
                         m.DrawX + place, m.DrawY, 255.0F, m.Scaled);
        } else {
            const double share = static_cast<double>(m.SrcHeight) / m.Sections;
            DrawGuiImage(out_, m.Texture, srcLeft, Round(srcTop + k * share), m.SrcWidth, Round(share), m.DrawX,
                         m.DrawY + place, 255.0F, m.Scaled);
        }
    }

    GuiWidgets& w_;
    const bool clicked_;
    // A copy, so all widgets of the pass see the same mouse.
    const Mouse mouse_;
    const Outputs out_;
};

}  // namespace

// One frame of the GUI: clears the event flag, reads the mouse and runs a Pass. The click argument
// serves menu strips, plain menu bars, option buttons and check boxes; the rest go by the held
// button.
void Gui::Render(bool mouseButton1Clicked) {
    // Done before the enabled test, so that no old event still counts as raised when the GUI is
    // switched on again.
    w_->CurrentEvent.eEventRaised = false;
    if (!w_->Enabled) return;
    const Mouse mouse = ReadMouse(InputContext::Current().Input.Mouse);
    const Outputs out{GuiContext::Current().Gui, RenderContext::Current(), AudioContext::Current().Sound};
    Pass(*w_, mouseButton1Clicked, mouse, out).Run();
}

// Finds the widget under the mouse without drawing or raising events, though it does refresh the
// drawing positions. All lists are gone through and a later hit replaces an earlier one, so a
// button wins over the frame it lies on. Sliders come last here, after the buttons; texts are not
// looked at. With the GUI off or nothing hit, the result is a default one.
PylGuiMouseOver Gui::MouseOver() {
    PylGuiMouseOver result;
    if (!w_->Enabled) return result;
    GuiWidgets& w = *w_;
    const Mouse mouse = ReadMouse(InputContext::Current().Input.Mouse);
    const auto over = [&](float x, float y, float width, float height) {
        return !w.MessageBoxShown && InBox(mouse, x, y, width, height);
    };
    const auto report = [&](PylGuiEventType type, std::size_t i, std::int32_t value, float x, float y, float width,
                            float height) {
        result = {true, type, static_cast<std::int32_t>(i) + 1, value, x, y, width, height};
    };
    // The same scaled box that Render tests for clicks, so hovering and clicking agree.
    const auto boxOf = [](const auto& widget) {
        return std::array<float, 4>{widget.DrawX, widget.DrawY, static_cast<float>(widget.SrcWidth) * widget.Scaled,
                                    static_cast<float>(widget.SrcHeight) * widget.Scaled};
    };
    for (std::size_t i = 0; i < w.Frames.size(); ++i) {
        GuiFrame& f = w.Frames[i];
        if (!f.Enabled) continue;
        Resolve(w, f);
        // The middle plus a corner on either side: a DrawWidth of 10 with corners of 16 gives 192.
        // The 2.0 makes it a double calculation, which cannot overflow as integers would.
        const auto width = static_cast<float>((f.DrawWidth + 2.0) * f.CornerWidth);
        const auto height = static_cast<float>((f.DrawHeight + 2.0) * f.CornerHeight);
        if (over(f.DrawX, f.DrawY, width, height)) {
            report(PylGuiEventType::eFrame, i, 0, f.DrawX, f.DrawY, width, height);
        }
    }
    for (std::size_t i = 0; i < w.Tiles.size(); ++i) {
        GuiTile& t = w.Tiles[i];
        if (!t.Enabled) continue;
        Resolve(w, t);
        const auto b = boxOf(t);
        if (over(b[0], b[1], b[2], b[3])) report(PylGuiEventType::eTile, i, 0, b[0], b[1], b[2], b[3]);
    }
    // Serves menu strips and menu bars, whose lists hold the same type. A strip reports the
    // section under the mouse as its value, a bar its selected section; the position reported is
    // that of the hovered section for both.
    const auto strips = [&](std::vector<GuiMenuStrip>& list, PylGuiEventType type, bool isBar) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            GuiMenuStrip& m = list[i];
            if (!m.Enabled) continue;
            Resolve(w, m);
            const auto b = boxOf(m);
            if (!over(b[0], b[1], b[2], b[3]) || m.Sections < 1) continue;
            const float size = m.SectionSize * m.Scaled;
            const float along = m.Horizontal ? mouse.X - m.DrawX : mouse.Y - m.DrawY;
            const std::int32_t s = size > 0.0F ? Int(static_cast<double>(along / size)) : 0;
            const float place = static_cast<float>(s) * size;
            const float sectionW = m.Horizontal ? static_cast<float>(m.SrcWidth) / static_cast<float>(m.Sections)
                                                : static_cast<float>(m.SrcWidth);
            const float sectionH = m.Horizontal ? static_cast<float>(m.SrcHeight)
                                                : static_cast<float>(m.SrcHeight) / static_cast<float>(m.Sections);
            report(type, i, isBar ? m.Value : SaturateToInt32(s + 1.0), m.Horizontal ? m.DrawX + place : m.DrawX,
                   m.Horizontal ? m.DrawY : m.DrawY + place, sectionW, sectionH);
        }
    };
    strips(w.MenuStrips, PylGuiEventType::eMenuStrip, false);
    strips(w.MenuBars, PylGuiEventType::eMenuBar, true);
    for (std::size_t i = 0; i < w.OptionButtons.size(); ++i) {
        GuiOptionButton& o = w.OptionButtons[i];
        if (!o.Enabled) continue;
        Resolve(w, o);
        const auto b = boxOf(o);
        if (over(b[0], b[1], b[2], b[3])) {
            report(PylGuiEventType::eOptionButton, i, o.Value ? 1 : 0, b[0], b[1], b[2], b[3]);
        }
    }
    for (std::size_t i = 0; i < w.CheckBoxes.size(); ++i) {
        GuiCheckBox& c = w.CheckBoxes[i];
        if (!c.Enabled) continue;
        Resolve(w, c);
        const auto b = boxOf(c);
        if (over(b[0], b[1], b[2], b[3])) report(PylGuiEventType::eCheckBox, i, c.Value, b[0], b[1], b[2], b[3]);
    }
    for (std::size_t i = 0; i < w.Buttons.size(); ++i) {
        GuiButton& bt = w.Buttons[i];
        if (!bt.Enabled) continue;
        Resolve(w, bt);
        const auto b = boxOf(bt);
        if (over(b[0], b[1], b[2], b[3])) report(PylGuiEventType::eButton, i, 0, b[0], b[1], b[2], b[3]);
    }
    for (std::size_t i = 0; i < w.SliderBars.size(); ++i) {
        GuiSliderBar& s = w.SliderBars[i];
        if (!s.Enabled) continue;
        Resolve(w, s);
        const auto b = boxOf(s);
        if (!over(b[0], b[1], b[2], b[3])) continue;
        const float along = s.Horizontal ? mouse.X - s.DrawX : mouse.Y - s.DrawY;
        // The spot under the mouse in whole source pixels: 41 pixels along a bar of scale 2 give
        // 20, reported 40 pixels from the bar's start. Inside the box the scale is above 0, so the
        // division holds.
        const float p = static_cast<float>(Int(static_cast<double>(along / s.Scaled)));
        if (s.Horizontal) {
            // Reports a line one pixel thick at the mouse rather than the whole bar, together with
            // the bar's stored value, which hovering does not change.
            report(PylGuiEventType::eSliderBar, i, s.Value, s.DrawX + p * s.Scaled, s.DrawY, 1.0F,
                   static_cast<float>(s.SrcHeight));
        } else {
            report(PylGuiEventType::eSliderBar, i, s.Value, s.DrawX, s.DrawY + p * s.Scaled,
                   static_cast<float>(s.SrcWidth), 1.0F);
        }
    }
    return result;
}

}  // namespace pyl
