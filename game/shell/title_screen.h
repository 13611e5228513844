// The title screen: the title drop, the panels flying in, the main menu with its pages, the play page, the
// bouncing gems, the hot keys and the fly-out before a game. One object lives for one run of the screen;
// RunTitleMenus (front_end.h) runs it frame by frame until it ends.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pylengine/bob.h"
#include "shell/game_state.h"
#include "shell/title_pages.h"

namespace vostrel {

enum class TitleState { TitleDrop, PanelsFly, Main, ToGame };

// Opens a document (the help page, as an absolute path) in the web browser.
using OpenDocumentFn = std::function<void(const std::string& path)>;

class TitleScreen {
public:
    // `openDocument` opens the help page; by default the browser found at start-up.
    explicit TitleScreen(GameState& state, OpenDocumentFn openDocument = {});

    // The set-up of one run: outcome cleared, saved game loaded, music, timers, pointer, icons, mouse, gems off.
    void SetUp();
    // One frame: input, hot keys, the state's step and drawing, the present, then the help page and Exit.
    void Frame();
    // True once the screen is to end; StartGame then tells whether a game starts.
    bool Leaving() const { return leaveTitle_; }

    TitleState State() const { return titleState_; }
    std::int32_t Page() const { return titlePage_; }
    std::int32_t HoverMain() const { return hoverMain_; }
    std::int32_t HoverPlay() const { return hoverPlay_; }
    bool ExitRequested() const { return exitRequested_; }
    float TitleY() const { return titleY_; }
    float LeftPanelX() const { return leftPanelX_; }
    float RightPanelX() const { return rightPanelX_; }
    float PanelY() const { return panelY_; }

    // Screen places of the menu items (top-left corner of the icon).
    static float ItemX(std::int32_t item);
    static float ItemY(std::int32_t item);
    // The first gem sprite and the last.
    static constexpr std::int32_t kFirstGem = kGemFirst;
    static constexpr std::int32_t kLastGem = kGemLast;

private:
    void HotKeys();
    void StepTitleDrop();
    void StepPanelsFly();
    void StepMain();
    void StepToGame();
    void StepGems();
    void AimGem(std::int32_t sprite);
    void DrawTitle(float y);
    void DrawPanels(float leftX, float leftY, float rightX);
    void DrawPage();
    void DrawRows(const std::vector<PageRow>& rows);
    void DrawHelpLink();
    void PlayPage();
    void MainMenu();
    // Hover test of one item; sets `hovered` when the mouse is over it.
    void HoverItem(std::int32_t item, std::int32_t& hoverNumber, bool& hovered);
    void Sparkles(float fromX, float toX, float y);
    void ClickBursts(std::int32_t item);
    void OpenHelpPage();

    GameState& state_;
    OpenDocumentFn openDocument_;
    TitleState titleState_ = TitleState::TitleDrop;
    std::int32_t titlePage_ = 0;
    std::array<pyl::Bob, kMenuItemCount + 1> menuIcon_{};  // index 0 unused
    pyl::Bob cursorBob_;
    float titleY_ = -250.0F;
    float leftPanelX_ = -500.0F;
    float rightPanelX_ = 1024.0F;
    float panelY_ = 265.0F;
    std::int32_t hoverMain_ = 0;
    std::int32_t chosenMain_ = 0;
    std::int32_t hoverPlay_ = 0;
    std::int32_t chosenPlay_ = 0;
    bool clickThisFrame_ = false;
    bool leaveTitle_ = false;
    bool exitRequested_ = false;
    bool helpRequested_ = false;
};

}  // namespace vostrel
