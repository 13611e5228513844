// The options window's Dear ImGui panel, driven through Dear ImGui's input queue in a context without a
// display: typed keys reach the model through the name box's filter, Enter plays, Esc exits, Alt with an
// access letter presses its button; and what the window's loop makes of a close request and of a signal.
#include "shell/options_window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <csignal>
#include <string_view>

#include "temp_dir.h"

namespace {

using vostrel::OptionsAction;

constexpr int kEnterKey = 1;
constexpr int kEscapeKey = 2;

// A Dear ImGui context of the panel's size with its font atlas built, as the window has one.
class PanelTest : public ::testing::Test {
protected:
    PanelTest() : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DeltaTime = 1.0f / 60.0f;
        io.KeyMap[ImGuiKey_Enter] = kEnterKey;
        io.KeyMap[ImGuiKey_Escape] = kEscapeKey;
        // Three faces, as the window loads, so that every font the panel pushes is popped in its place.
        fonts_.Small = io.Fonts->AddFontDefault();
        fonts_.Normal = io.Fonts->AddFontDefault();
        fonts_.Bold = io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~PanelTest() override { ImGui::DestroyContext(context_); }

    // The display is the window's client area at `scale`.
    static void SetScale(float scale) {
        ImGui::GetIO().DisplaySize =
            ImVec2(vostrel::OptionsPanel::kClientWidth * scale, vostrel::OptionsPanel::kClientHeight * scale);
    }

    OptionsAction Frame(vostrel::OptionsPanel& panel) {
        ImGui::NewFrame();
        const OptionsAction action = panel.Frame();
        ImGui::Render();
        return action;
    }
    // Holds a key down for one frame and lets it go in the next; returns the first frame's action.
    OptionsAction Press(vostrel::OptionsPanel& panel, int key) {
        ImGui::GetIO().KeysDown[key] = true;
        const OptionsAction action = Frame(panel);
        ImGui::GetIO().KeysDown[key] = false;
        EXPECT_EQ(Frame(panel), OptionsAction::None);
        return action;
    }
    OptionsAction Type(vostrel::OptionsPanel& panel, std::string_view text) {
        for (const char c : text) ImGui::GetIO().AddInputCharacter(static_cast<unsigned char>(c));
        return Frame(panel);
    }

    ImGuiContext* context_;
    vostrel::OptionsFonts fonts_;
    testing_support::TempDir dir_;
    plat::SettingsStore store_{dir_ / "vostrel.ini"};
    vostrel::OptionsInput input_{store_, dir_ / "h.dat"};
};

TEST_F(PanelTest, TypingANameAndPressingEnterPlays) {
    vostrel::OptionsModel model(input_);
    SetScale(1.0f);
    vostrel::OptionsPanel panel(model, 1.0f, fonts_);
    EXPECT_EQ(Frame(panel), OptionsAction::None);
    EXPECT_EQ(Press(panel, kEnterKey), OptionsAction::None) << "no name yet: Enter must not play";
    EXPECT_EQ(Type(panel, "Ann .x"), OptionsAction::None);
    EXPECT_EQ(model.NameText(), "Annx");
    EXPECT_TRUE(model.CanPlay());
    EXPECT_EQ(Press(panel, kEnterKey), OptionsAction::Play);

    const auto outcome = model.Play(nullptr);
    EXPECT_EQ(outcome.PlayerName, "Annx");
    EXPECT_EQ(store_.Get("Memory", "LastName"), "Annx");
}

TEST_F(PanelTest, TypingStopsAtTenCharactersAndEscExits) {
    vostrel::OptionsModel model(input_);
    SetScale(2.0f);
    vostrel::OptionsPanel panel(model, 2.0f, fonts_);
    EXPECT_EQ(Frame(panel), OptionsAction::None);
    EXPECT_EQ(Frame(panel), OptionsAction::None);  // focus lands on the name box a frame after it is asked
    EXPECT_EQ(Type(panel, "abcdefghijKL"), OptionsAction::None);
    EXPECT_EQ(model.NameText(), "abcdefghij");
    EXPECT_EQ(Press(panel, kEscapeKey), OptionsAction::Exit);
}

// Alt with the underlined letter presses Play or Exit, and the letter is not typed into the name box.
TEST_F(PanelTest, AltWithAnAccessLetterPressesItsButtonWithoutTypingIt) {
    store_.Set("Memory", "LastName", "Ann");
    vostrel::OptionsModel model(input_);
    SetScale(1.0f);
    vostrel::OptionsPanel panel(model, 1.0f, fonts_);
    EXPECT_EQ(Frame(panel), OptionsAction::None);
    EXPECT_EQ(Frame(panel), OptionsAction::None);  // the name box has the focus from here on
    ImGui::GetIO().KeyAlt = true;
    EXPECT_EQ(Type(panel, "x"), OptionsAction::None);
    EXPECT_EQ(Press(panel, vostrel::OptionsPanel::kExitAccessKey), OptionsAction::Exit);
    ImGui::GetIO().AddInputCharacter('p');
    EXPECT_EQ(Press(panel, vostrel::OptionsPanel::kPlayAccessKey), OptionsAction::Play);
    ImGui::GetIO().KeyAlt = false;
    EXPECT_EQ(model.NameText(), "Ann") << "no access letter may reach the name box";
    EXPECT_EQ(Press(panel, vostrel::OptionsPanel::kPlayAccessKey), OptionsAction::None) << "P alone is no access key";
}

// Closing the window continues the start-up with the closed-window outcome; a quit request, which is what
// SIGINT and SIGTERM become, ends the program as Exit does.
TEST(OptionsWindowEvents, AQuitRequestExitsWhileAClosedWindowGivesTheClosedOutcome) {
    testing_support::TempDir dir;
    plat::SettingsStore store{dir / "vostrel.ini"};
    store.Set("Memory", "LastName", "Ann");
    const vostrel::OptionsModel model(vostrel::OptionsInput{store, dir / "h.dat"});

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    const auto closed = vostrel::OutcomeOfWindowEvent(close, model);
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(closed->Choice, vostrel::OptionsChoice::Play);
    EXPECT_EQ(closed->PlayerName, "");

    SDL_Event moved{};
    moved.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(vostrel::OutcomeOfWindowEvent(moved, model).has_value());

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    struct sigaction current {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &current), 0);
    ASSERT_NE(current.sa_handler, SIG_DFL) << "the event loop must catch SIGTERM";
    ASSERT_EQ(std::raise(SIGTERM), 0);
    SDL_Event event{};
    bool quit = false;
    while (!quit && SDL_PollEvent(&event) != 0) quit = event.type == SDL_QUIT;
    ASSERT_TRUE(quit) << "SIGTERM gives a quit request";
    const auto outcome = vostrel::OutcomeOfWindowEvent(event, model);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->Choice, vostrel::OptionsChoice::Exit);
}

}  // namespace
