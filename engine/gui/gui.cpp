// Gui: building the widgets, their Set members and value properties, the message box and the events.
#include "pylengine/gui.h"

#include <algorithm>

#include "gui/gui_state.h"
#include "gui/gui_widgets.h"
#include "render/render_context.h"

namespace pyl {

namespace {

// The keep rules of the Set members: a Long below 0 keeps its field, a position of exactly -1 keeps it,
// a colour or size of -1 or less keeps it.
void SetLong(std::int32_t& field, std::int32_t value) {
    // -1 is therefore the value a caller passes to leave a field alone: 0 is stored, -1 and -20
    // are not.
    if (value > -1) field = value;
}
// Positions may be negative, so only the single value -1 is given up as the keep mark: -5 is
// stored, and a widget cannot be moved to exactly -1 this way.
void SetPosition(float& field, float value) {
    if (value != -1.0F) field = value;
}
// Fractions above -1 still count as values: -0.5 is stored, -1 and -3 keep the field.
void SetLevel(float& field, float value) {
    if (value > -1.0F) field = value;
}

// The size in source pixels of one section along the strip's direction, before scaling. A
// horizontal strip 300 wide with 3 sections gives 100.
float SectionSizeOf(bool horizontal, std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t sections) {
    // A strip without sections has no section size rather than a division by zero.
    if (sections < 1) return 0.0F;
    // Both sides are cast first so that the fraction survives: 100 pixels in 3 sections give
    // 33.33, not 33, and later sections do not drift.
    return static_cast<float>(horizontal ? srcWidth : srcHeight) / static_cast<float>(sections);
}

// Copies the image corner that belongs to the value into CurrentSrcX and CurrentSrcY, which is
// what Render draws. It has to run after a change of Value, or the old picture stays. A value
// other than 1 shows the off image.
void ShowCheckBoxImage(GuiCheckBox& box) {
    box.CurrentSrcX = box.Value == 1 ? box.SrcXON : box.SrcXOFF;
    box.CurrentSrcY = box.Value == 1 ? box.SrcYON : box.SrcYOFF;
}

// The option button's counterpart of ShowCheckBoxImage: Render draws the current corner, so this
// follows a change of Value.
void ShowOptionImage(GuiOptionButton& option) {
    option.CurrentSrcX = option.Value ? option.SrcXON : option.SrcXOFF;
    option.CurrentSrcY = option.Value ? option.SrcYON : option.SrcYOFF;
}

// Stores the width that Render uses to place centred and right-aligned text. It depends on font,
// text, spacing and scale, so it is run again after these are set.
void MeasureText(const FontTable& fonts, GuiText& text) {
    text.TextWidth = MeasureGuiText(fonts, text.FontIndex, text.Text, text.Spacing, text.Scaled, 1.0F);
}

}  // namespace

// Switches the option button numbered from 1 and, when it goes on, switches off the others of its
// group. Switching one off touches no other, so a group can end up with none selected. A number
// without a button does nothing. Clicks in Render, AddOptionButton and OptionButtonValue all come
// through here.
void SetOptionButton(GuiWidgets& w, std::int32_t index, bool value) {
    GuiOptionButton* option = WidgetAt(w.OptionButtons, index);
    if (option == nullptr) return;
    option->Value = value;
    ShowOptionImage(*option);
    if (!value) return;
    for (std::size_t j = 0; j < w.OptionButtons.size(); ++j) {
        GuiOptionButton& other = w.OptionButtons[j];
        // j counts from 0 and index from 1, hence the + 1. Without this test the button would
        // switch itself off again, as it is in its own group.
        if (static_cast<std::int32_t>(j) + 1 == index || other.Group != option->Group) continue;
        other.Value = false;
        ShowOptionImage(other);
    }
}

// Sets a check box by its number from 1 and refreshes its image; used by the property and by
// clicks in Render. An unknown number is ignored.
void SetCheckBox(GuiWidgets& w, std::int32_t index, std::int32_t value) {
    GuiCheckBox* box = WidgetAt(w.CheckBoxes, index);
    if (box == nullptr) return;
    // Values are brought into 0 to 1: 5 becomes 1 and -3 becomes 0.
    box->Value = std::clamp(value, 0, 1);
    ShowCheckBoxImage(*box);
}

Gui::Gui() : w_(std::make_unique<GuiWidgets>()) {}
// Defined here, where GuiWidgets is a complete type, because unique_ptr needs that to delete it.
Gui::~Gui() = default;

// Appends a button, whose number is then the new length of the list. The values are stored as
// given: the -1 keep rules belong to the Set members and do not apply to the Add members.
void Gui::AddButton(std::int32_t texture, std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t srcXUp,
                    std::int32_t srcYUp, std::int32_t srcXDown, std::int32_t srcYDown, std::int32_t srcXHover,
                    std::int32_t srcYHover, float xpos, float ypos, float scaled, std::int32_t soundChannel,
                    std::int32_t frameId, float red, float green, float blue, bool enabled) {
    GuiButton b;
    b.Texture = texture;
    b.SrcWidth = srcWidth;
    b.SrcHeight = srcHeight;
    b.SrcXUp = srcXUp;
    b.SrcYUp = srcYUp;
    b.SrcXDown = srcXDown;
    b.SrcYDown = srcYDown;
    b.SrcXHover = srcXHover;
    b.SrcYHover = srcYHover;
    b.Xpos = xpos;
    b.Ypos = ypos;
    b.Scaled = scaled;
    b.SoundChannel = soundChannel;
    b.FrameID = frameId;
    b.Red = red;
    b.Green = green;
    b.Blue = blue;
    b.Enabled = enabled;
    b.CurrentSrcX = srcXUp;
    b.CurrentSrcY = srcYUp;
    // Not held yet, so letting go of the mouse over a new button is no click until Render has seen
    // it held down there.
    b.Pressed = 0;
    w_->Buttons.push_back(b);
}

// Shows the message box from a copy of the configuration, with the positions of buttons and text
// turned from offsets within the background into screen positions. While it is shown, no other
// widget reacts to the mouse. A second call replaces the box on show.
void Gui::MessageBox(const PylGuiMsgBoxConfig& config) {
    w_->MessageBoxShown = true;
    PylGuiMsgBoxConfig& box = w_->MessageBoxConfig;
    // The copy comes before the additions below, so that each call starts from the caller's
    // offsets and the background position is added once.
    box = config;
    // With the background at 100 and the button at 20, the button is drawn and hit-tested at 120.
    box.Button1Xpos += box.BackgroundXpos;
    box.Button1Ypos += box.BackgroundYpos;
    box.Button2Xpos += box.BackgroundXpos;
    box.Button2Ypos += box.BackgroundYpos;
    box.TextXpos += box.BackgroundXpos;
    box.TextYpos += box.BackgroundYpos;
    // Both buttons begin with their up image; Render changes these corners as the mouse moves and
    // presses.
    box.Button1SrcX = box.Button1SrcXUp;
    box.Button1SrcY = box.Button1SrcYUp;
    box.Button2SrcX = box.Button2SrcXUp;
    box.Button2SrcY = box.Button2SrcYUp;
    // A release closes the box only after a press seen on the same button, so both start as not
    // pressed.
    box.Button1State = 0;
    box.Button2State = 0;
}

// Changes a tile by its number from 1; an unknown number does nothing. Arguments that match their
// keep rule leave the field as it was.
void Gui::SetTile(std::int32_t index, std::int32_t texture, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                  std::int32_t srcHeight, float xpos, float ypos, float scaled, float alpha, std::int32_t frameId,
                  bool enabled) {
    GuiTile* t = WidgetAt(w_->Tiles, index);
    if (t == nullptr) return;
    SetLong(t->Texture, texture);
    SetLong(t->SrcX, srcX);
    SetLong(t->SrcY, srcY);
    SetLong(t->SrcWidth, srcWidth);
    SetLong(t->SrcHeight, srcHeight);
    SetPosition(t->Xpos, xpos);
    SetPosition(t->Ypos, ypos);
    // The scale follows the position rule, not the level rule: exactly -1 keeps it, and other
    // values are stored.
    SetPosition(t->Scaled, scaled);
    SetLevel(t->Alpha, alpha);
    SetLong(t->FrameID, frameId);
    // There is no keep value for a bool, so the caller has to pass the wanted state on each call,
    // here and in SetFrame and SetText.
    t->Enabled = enabled;
}

void Gui::AddTile(std::int32_t texture, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                  std::int32_t srcHeight, float xpos, float ypos, float scaled, float alpha, std::int32_t frameId,
                  bool enabled) {
    GuiTile t;
    t.Texture = texture;
    t.SrcX = srcX;
    t.SrcY = srcY;
    t.SrcWidth = srcWidth;
    t.SrcHeight = srcHeight;
    t.Xpos = xpos;
    t.Ypos = ypos;
    t.Scaled = scaled;
    t.Alpha = alpha;
    t.FrameID = frameId;
    t.Enabled = enabled;
    w_->Tiles.push_back(t);
}

void Gui::AddCheckBox(std::int32_t texture, std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t srcXOn,
                      std::int32_t srcYOn, std::int32_t srcXOff, std::int32_t srcYOff, float xpos, float ypos,
                      std::int32_t value, float scaled, std::int32_t soundChannel, std::int32_t frameId, bool enabled) {
    GuiCheckBox c;
    c.Texture = texture;
    c.SrcWidth = srcWidth;
    c.SrcHeight = srcHeight;
    c.SrcXON = srcXOn;
    c.SrcYON = srcYOn;
    c.SrcXOFF = srcXOff;
    c.SrcYOFF = srcYOff;
    c.Xpos = xpos;
    c.Ypos = ypos;
    c.Value = value;
    c.Scaled = scaled;
    c.SoundChannel = soundChannel;
    c.FrameID = frameId;
    c.Enabled = enabled;
    // Picks the first image from the value just stored; without it the box would be drawn from the
    // wrong corner until it is next set or clicked.
    ShowCheckBoxImage(c);
    w_->CheckBoxes.push_back(c);
}

// An unknown frame reads as 0, which cannot be told from a frame placed at 0.
float Gui::FrameX(std::int32_t index) const {
    const GuiFrame* f = WidgetAt(w_->Frames, index);
    return f != nullptr ? f->Xpos : 0.0F;
}

float Gui::FrameY(std::int32_t index) const {
    const GuiFrame* f = WidgetAt(w_->Frames, index);
    return f != nullptr ? f->Ypos : 0.0F;
}

// Widgets with this FrameID move along, because their drawing positions are worked out from the
// frame in Render and MouseOver. Here -1 is an ordinary position, unlike in SetFrame.
void Gui::FrameY(std::int32_t index, float value) {
    if (GuiFrame* f = WidgetAt(w_->Frames, index)) f->Ypos = value;
}

void Gui::FrameX(std::int32_t index, float value) {
    if (GuiFrame* f = WidgetAt(w_->Frames, index)) f->Xpos = value;
}

// Width and height are those of the whole 3 by 3 frame image in the texture; drawWidth and
// drawHeight say how many corner pieces the stretched middle spans.
void Gui::SetFrame(std::int32_t index, std::int32_t texture, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                   std::int32_t height, float xpos, float ypos, std::int32_t drawWidth, std::int32_t drawHeight,
                   std::int32_t frameId, float alpha, float red, float green, float blue, bool enabled) {
    GuiFrame* f = WidgetAt(w_->Frames, index);
    if (f == nullptr) return;
    SetLong(f->Texture, texture);
    SetLong(f->SrcX, srcX);
    SetLong(f->SrcY, srcY);
    // The corner is a third of the image and has to change together with it: a width of 48 gives
    // 16, and 50 gives 16 too.
    if (width > -1) {
        f->Width = width;
        f->CornerWidth = width / 3;
    }
    if (height > -1) {
        f->Height = height;
        f->CornerHeight = height / 3;
    }
    SetPosition(f->Xpos, xpos);
    SetPosition(f->Ypos, ypos);
    SetLong(f->DrawWidth, drawWidth);
    SetLong(f->DrawHeight, drawHeight);
    SetLong(f->FrameID, frameId);
    SetLevel(f->Alpha, alpha);
    SetLevel(f->Red, red);
    SetLevel(f->Green, green);
    SetLevel(f->Blue, blue);
    f->Enabled = enabled;
}

void Gui::AddFrame(std::int32_t texture, std::int32_t srcX, std::int32_t srcY, std::int32_t width, std::int32_t height,
                   float xpos, float ypos, std::int32_t drawWidth, std::int32_t drawHeight, std::int32_t frameId,
                   float alpha, float red, float green, float blue, bool enabled) {
    GuiFrame f;
    f.Texture = texture;
    f.SrcX = srcX;
    f.SrcY = srcY;
    f.Width = width;
    f.Height = height;
    // Rounded down, also for negative sizes.
    f.CornerWidth = width >= 0 ? width / 3 : -((-width + 2) / 3);
    // Plain division would cut toward zero: a height of -4 gives -((4 + 2) / 3) = -2, while -4 / 3
    // gives -1.
    f.CornerHeight = height >= 0 ? height / 3 : -((-height + 2) / 3);
    f.Xpos = xpos;
    f.Ypos = ypos;
    f.DrawWidth = drawWidth;
    f.DrawHeight = drawHeight;
    f.FrameID = frameId;
    f.Alpha = alpha;
    f.Red = red;
    f.Green = green;
    f.Blue = blue;
    f.Enabled = enabled;
    w_->Frames.push_back(f);
}

void Gui::AddOptionButton(std::int32_t texture, std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t srcXOn,
                          std::int32_t srcYOn, std::int32_t srcXOff, std::int32_t srcYOff, float xpos, float ypos,
                          bool value, float scaled, std::int32_t group, std::int32_t soundChannel, std::int32_t frameId,
                          bool enabled) {
    GuiOptionButton o;
    o.Texture = texture;
    o.SrcWidth = srcWidth;
    o.SrcHeight = srcHeight;
    o.SrcXON = srcXOn;
    o.SrcYON = srcYOn;
    o.SrcXOFF = srcXOff;
    o.SrcYOFF = srcYOff;
    o.Xpos = xpos;
    o.Ypos = ypos;
    o.Value = value;
    o.Scaled = scaled;
    o.Group = group;
    o.SoundChannel = soundChannel;
    o.FrameID = frameId;
    o.Enabled = enabled;
    ShowOptionImage(o);
    w_->OptionButtons.push_back(o);
    // The button must already be in the list, as SetOptionButton finds it by number; its number is
    // the list's length. This switches off the button of the group that was on before.
    if (value) SetOptionButton(*w_, static_cast<std::int32_t>(w_->OptionButtons.size()), true);
}

void Gui::AddText(std::int32_t fontIndex, std::string_view text, float xpos, float ypos, float scaled, float red,
                  float green, float blue, float spacing, PylGuiTextAlign alignment, float wrapWidth,
                  std::int32_t wrapLineSpacing, std::int32_t frameId, bool enabled) {
    GuiText t;
    t.FontIndex = fontIndex;
    t.Text = std::string(text);
    t.Xpos = xpos;
    t.Ypos = ypos;
    t.Scaled = scaled;
    t.Red = red;
    t.Green = green;
    t.Blue = blue;
    t.Spacing = spacing;
    // Kept as a number, which Render's switch reads: 0 centred, 1 from the left, 2 to the right, 3
    // wrapped.
    t.Alignment = static_cast<std::int32_t>(alignment);
    t.WrapWidth = wrapWidth;
    t.WrapLineSpacing = wrapLineSpacing;
    t.FrameID = frameId;
    t.Enabled = enabled;
    // Measured last, once font, text, spacing and scale are in place.
    MeasureText(RenderContext::Current().Fonts, t);
    w_->Texts.push_back(std::move(t));
}

// Switching off stops drawing and mouse handling and makes both event getters return an empty
// event; the widgets themselves are kept.
void Gui::Enabled(bool value) {
    w_->Enabled = value;
}

bool Gui::Enabled() const {
    return w_->Enabled;
}

// The event of the latest Render. Its raised flag is cleared when the next Render begins, so it
// should be read between two frames.
PylGuiEvent Gui::GetEvent() const {
    return w_->Enabled ? w_->CurrentEvent : PylGuiEvent{};
}

// Unlike the current event, this one is not cleared by Render and stays until another event
// replaces it.
PylGuiEvent Gui::GetLastEvent() const {
    return w_->Enabled ? w_->LastEvent : PylGuiEvent{};
}

void Gui::CheckBoxValue(std::int32_t index, std::int32_t value) {
    SetCheckBox(*w_, index, value);
}

// 0 means either not ticked or no such check box.
std::int32_t Gui::CheckBoxValue(std::int32_t index) const {
    const GuiCheckBox* c = WidgetAt(w_->CheckBoxes, index);
    return c != nullptr ? c->Value : 0;
}

bool Gui::OptionButtonValue(std::int32_t index) const {
    const GuiOptionButton* o = WidgetAt(w_->OptionButtons, index);
    return o != nullptr && o->Value;
}

void Gui::AddMenuStrip(std::int32_t texture, std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t srcX,
                       std::int32_t srcY, std::int32_t srcXHover, std::int32_t srcYHover, std::int32_t sections,
                       float xpos, float ypos, bool horizontal, float scaled, std::int32_t soundChannel,
                       std::int32_t frameId, bool enabled) {
    GuiMenuStrip m;
    m.Horizontal = horizontal;
    m.Texture = texture;
    m.SrcX = srcX;
    m.SrcY = srcY;
    m.SrcXHover = srcXHover;
    m.SrcYHover = srcYHover;
    m.SrcWidth = srcWidth;
    m.SrcHeight = srcHeight;
    m.Sections = sections;
    // Fixed once here from the whole strip's size; drawing and hit tests multiply it by the scale.
    m.SectionSize = SectionSizeOf(horizontal, srcWidth, srcHeight, sections);
    m.Xpos = xpos;
    m.Ypos = ypos;
    m.Scaled = scaled;
    m.SoundChannel = soundChannel;
    m.FrameID = frameId;
    m.Enabled = enabled;
    w_->MenuStrips.push_back(m);
}

void Gui::AddMenuBar(std::int32_t texture, std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t srcX,
                     std::int32_t srcY, std::int32_t srcXHover, std::int32_t srcYHover, std::int32_t srcXSelected,
                     std::int32_t srcYSelected, std::int32_t sections, float xpos, float ypos, bool horizontal,
                     std::int32_t defaultValue, float scaled, std::int32_t soundChannel, std::int32_t frameId,
                     bool slider, bool enabled) {
    GuiMenuBar m;
    m.Horizontal = horizontal;
    m.Texture = texture;
    m.SrcX = srcX;
    m.SrcY = srcY;
    m.SrcXHover = srcXHover;
    m.SrcYHover = srcYHover;
    m.SrcXSelected = srcXSelected;
    m.SrcYSelected = srcYSelected;
    m.SrcWidth = srcWidth;
    m.SrcHeight = srcHeight;
    m.Sections = sections;
    m.SectionSize = SectionSizeOf(horizontal, srcWidth, srcHeight, sections);
    m.Xpos = xpos;
    m.Ypos = ypos;
    m.Scaled = scaled;
    m.SoundChannel = soundChannel;
    // The selected section, counted from 1; Render highlights section Value - 1.
    m.Value = defaultValue;
    m.FrameID = frameId;
    m.Slider = slider;
    m.Enabled = enabled;
    w_->MenuBars.push_back(m);
}

void Gui::AddSliderBar(std::int32_t texture, std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t srcX,
                       std::int32_t srcY, std::int32_t srcXMarker, std::int32_t srcYMarker,
                       std::int32_t srcXMarkerWidth, std::int32_t srcYMarkerHeight, float xpos, float ypos,
                       bool horizontal, std::int32_t defaultValue, float scaled, std::int32_t frameId, bool enabled) {
    GuiSliderBar s;
    s.Horizontal = horizontal;
    s.Texture = texture;
    s.SrcX = srcX;
    s.SrcY = srcY;
    s.SrcWidth = srcWidth;
    s.SrcHeight = srcHeight;
    s.SrcXMarker = srcXMarker;
    s.SrcYMarker = srcYMarker;
    s.SrcXMarkerWidth = srcXMarkerWidth;
    s.SrcYMarkerHeight = srcYMarkerHeight;
    // One value for each source pixel along the bar: a horizontal bar 100 pixels wide runs from 1
    // to 100, whatever its scale.
    s.MaxValue = horizontal ? srcWidth : srcHeight;
    s.Step = 1.0F;
    s.Xpos = xpos;
    s.Ypos = ypos;
    s.Scaled = scaled;
    s.SoundChannel = 0;
    s.Value = defaultValue;
    s.FrameID = frameId;
    s.Enabled = enabled;
    w_->SliderBars.push_back(s);
}

// Removes the widgets and hides the message box, so numbering starts again from 1. The enabled
// switch and the stored events are left as they are.
void Gui::Reset() {
    w_->CheckBoxes.clear();
    w_->OptionButtons.clear();
    w_->Texts.clear();
    w_->Frames.clear();
    w_->Buttons.clear();
    w_->MenuStrips.clear();
    w_->MenuBars.clear();
    w_->Tiles.clear();
    w_->SliderBars.clear();
    w_->MessageBoxShown = false;
}

// Selects a section without raising an event. The order of the two limits also settles a bar
// without sections, which gets 0; std::clamp does not allow an upper limit below the lower one.
void Gui::MenuBarValue(std::int32_t index, std::int32_t value) {
    // Raised to 1 first, then lowered to the sections.
    if (GuiMenuBar* m = WidgetAt(w_->MenuBars, index)) m->Value = std::min(std::max(value, 1), m->Sections);
}

void Gui::SliderBarValue(std::int32_t index, std::int32_t value) {
    // On a bar with a MaxValue of 100, 250 becomes 100 and 0 becomes 1.
    if (GuiSliderBar* s = WidgetAt(w_->SliderBars, index)) s->Value = std::min(std::max(value, 1), s->MaxValue);
}

std::int32_t Gui::SliderBarValue(std::int32_t index) const {
    const GuiSliderBar* s = WidgetAt(w_->SliderBars, index);
    return s != nullptr ? s->Value : 0;
}

std::int32_t Gui::MenuBarValue(std::int32_t index) const {
    const GuiMenuBar* m = WidgetAt(w_->MenuBars, index);
    return m != nullptr ? m->Value : 0;
}

void Gui::OptionButtonValue(std::int32_t index, bool value) {
    SetOptionButton(*w_, index, value);
}

// Replaces the text, also by an empty one, which SetText would take as a request to keep the old
// text.
void Gui::TextString(std::int32_t index, std::string_view value) {
    GuiText* t = WidgetAt(w_->Texts, index);
    if (t == nullptr) return;
    t->Text = std::string(value);
    // The width belongs to the old text until it is measured again, and centred or right-aligned
    // text would be misplaced.
    MeasureText(RenderContext::Current().Fonts, *t);
}

std::string Gui::TextString(std::int32_t index) const {
    const GuiText* t = WidgetAt(w_->Texts, index);
    return t != nullptr ? t->Text : std::string();
}

void Gui::SetText(std::int32_t index, std::string_view text, float xpos, float ypos, float scaled, float red,
                  float green, float blue, float spacing, std::int32_t alignment, float wrapWidth,
                  std::int32_t wrapLineSpacing, std::int32_t frameId, bool enabled) {
    GuiText* t = WidgetAt(w_->Texts, index);
    if (t == nullptr) return;
    if (!text.empty()) t->Text = std::string(text);
    SetPosition(t->Xpos, xpos);
    SetPosition(t->Ypos, ypos);
    SetPosition(t->Scaled, scaled);
    SetLevel(t->Red, red);
    SetLevel(t->Green, green);
    SetLevel(t->Blue, blue);
    // Spacing follows the level rule, so -0.5 can be set here but -1 and below keep the old
    // spacing.
    SetLevel(t->Spacing, spacing);
    SetLong(t->Alignment, alignment);
    SetLevel(t->WrapWidth, wrapWidth);
    SetLong(t->WrapLineSpacing, wrapLineSpacing);
    SetLong(t->FrameID, frameId);
    t->Enabled = enabled;
    MeasureText(RenderContext::Current().Fonts, *t);
}

// The values fill PylGuiCount by position, so their order has to match the order of its fields.
PylGuiCount Gui::Count() const {
    // A generic lambda, as the lists hold different widget types. The cast is needed because
    // braces do not allow narrowing from size_t.
    const auto n = [](const auto& list) { return static_cast<std::int32_t>(list.size()); };
    return {n(w_->Frames),     n(w_->MenuStrips), n(w_->MenuBars), n(w_->CheckBoxes), n(w_->OptionButtons),
            n(w_->SliderBars), n(w_->Buttons),    n(w_->Tiles),    n(w_->Texts)};
}

}  // namespace pyl
