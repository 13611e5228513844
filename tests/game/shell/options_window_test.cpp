// The options window's Dear ImGui panel, driven through Dear ImGui's input queue in a context without a
// display: typed keys reach the model through the name box's filter, Enter plays, Esc exits.
#include "shell/options_window.h"

#include <gtest/gtest.h>
#include <imgui.h>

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

}  // namespace
