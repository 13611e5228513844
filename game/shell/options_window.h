// The start-up options window "Vostrel StartUp": the panel of Dear ImGui widgets over the options model, and
// the modal run of it in its own SDL2 window drawn by SDL's renderer, sized for the screen's pixel density.
#pragma once

#include <array>
#include <optional>

#include "shell/options_model.h"

struct ImFont;
union SDL_Event;

namespace vostrel {

// Shows the window until the player presses Play or Exit (Enter plays, Esc exits, Tab moves between the
// boxes) or closes it, and returns the outcome. When no display can be opened (PYL_HEADLESS set, or no
// window system) the window is not shown and Play is taken with the stored settings; with no valid stored
// name that is the closed-window outcome: no name and nothing stored.
OptionsOutcome RunOptionsWindow(const OptionsInput& input);

// What one event of the window's loop ends the window with: the closed-window outcome when the window is
// closed, Exit on a request to quit the program (SIGINT and SIGTERM arrive as one), nothing otherwise.
std::optional<OptionsOutcome> OutcomeOfWindowEvent(const SDL_Event& event, const OptionsModel& model);

// The fonts the panel draws with; a null entry draws with the context's default font.
struct OptionsFonts {
    ImFont* Bold = nullptr;    // the name label and Play: bold 9.75 points
    ImFont* Normal = nullptr;  // the name box: 9.75 points
    ImFont* Small = nullptr;   // everything else: 8.25 points
};

enum class OptionsAction { None, Play, Exit };

// The window's controls, drawn into the current Dear ImGui context one frame at a time and filling the whole
// display area. Edits go to the model at once.
class OptionsPanel {
public:
    // The client area at 96 dots per inch; the panel lays out at `scale` times this.
    static constexpr int kClientWidth = 247;
    static constexpr int kClientHeight = 210;
    // The keys that, with Alt, press Play and Exit (the underlined P and x of their captions), as indices of
    // Dear ImGui's key array: the SDL scan codes of P and X, which the SDL backend fills it with.
    static constexpr int kPlayAccessKey = 19;
    static constexpr int kExitAccessKey = 27;

    OptionsPanel(OptionsModel& model, float scale, const OptionsFonts& fonts);

    // Draws one frame. Play when Play was pressed, Enter typed or Alt+P held while the name allows it, Exit for
    // Exit, Alt+X or Esc (when no list is open), None otherwise. Characters typed with Alt held are no text.
    OptionsAction Frame();

private:
    OptionsAction Controls();
    float Px(int twips) const;

    OptionsModel& model_;
    float scale_;
    OptionsFonts fonts_;
    std::array<char, kMaxPlayerNameLength + 1> nameBuffer_{};
    std::array<char, 256> codeBuffer_{};
    bool firstFrame_ = true;
};

}  // namespace vostrel
