// The options window: its Dear ImGui panel laid out on the classic dialog's twip grid, the glue that draws
// Dear ImGui's triangle lists with SDL's renderer, and the modal loop in its own SDL2 window.
#include "shell/options_window.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "backends/imgui_impl_sdl.h"
#include "pylplatform/gfx/system_font.h"
#include "pylplatform/system/files.h"
#include "pylplatform/window/window.h"

namespace vostrel {

namespace {

constexpr float kTwipsPerPixel = 15.0f;    // at 96 dots per inch
constexpr float kBoxFontPixels = 13.0f;    // 9.75 points at 96 dots per inch
constexpr float kSmallFontPixels = 11.0f;  // 8.25 points
static_assert(OptionsPanel::kPlayAccessKey == SDL_SCANCODE_P && OptionsPanel::kExitAccessKey == SDL_SCANCODE_X);

int NameFilter(ImGuiInputTextCallbackData* data) {
    // The buffer's size keeps the length; here only the characters are judged, typed or pasted alike.
    return AcceptNameKey(data->EventChar, 0) ? 0 : 1;
}

void CopyToBuffer(std::string_view text, char* buffer, std::size_t size) {
    const std::size_t count = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

// Underlines the access letter of the button just drawn, whose caption is centred in it.
void UnderlineAccessLetter(std::string_view caption, std::size_t letter, float thickness) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const ImVec2 size = ImGui::CalcTextSize(caption.data(), caption.data() + caption.size());
    const float left =
        std::round((min.x + max.x - size.x) / 2.0f) + ImGui::CalcTextSize(caption.data(), caption.data() + letter).x;
    const float right = left + ImGui::CalcTextSize(caption.data() + letter, caption.data() + letter + 1).x;
    const float y = std::round((min.y + max.y + size.y) / 2.0f);
    ImGui::GetWindowDrawList()->AddLine(ImVec2(left, y), ImVec2(right, y), ImGui::GetColorU32(ImGuiCol_Text),
                                        thickness);
}

// A scoped font; a null font leaves the current one.
class FontScope {
public:
    explicit FontScope(ImFont* font) : pushed_(font != nullptr) {
        if (pushed_) ImGui::PushFont(font);
    }
    ~FontScope() {
        if (pushed_) ImGui::PopFont();
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    bool pushed_;
};

}  // namespace

OptionsPanel::OptionsPanel(OptionsModel& model, float scale, const OptionsFonts& fonts)
    : model_(model), scale_(scale), fonts_(fonts) {
    CopyToBuffer(model_.NameText(), nameBuffer_.data(), nameBuffer_.size());
    CopyToBuffer(model_.CodeText(), codeBuffer_.data(), codeBuffer_.size());
}

float OptionsPanel::Px(int twips) const {
    return std::round(static_cast<float>(twips) / kTwipsPerPixel * scale_);
}

OptionsAction OptionsPanel::Frame() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin("Vostrel StartUp", nullptr, kFlags);
    const OptionsAction action = Controls();
    firstFrame_ = false;
    ImGui::End();
    return action;
}

// The controls inside the window, so that every font and style pushed here is popped before the window ends.
OptionsAction OptionsPanel::Controls() {
    OptionsAction action = OptionsAction::None;
    ImGuiIO& io = ImGui::GetIO();
    // With Alt held a letter is an access key, never text for the boxes.
    if (io.KeyAlt) io.InputQueueCharacters.resize(0);
    ImDrawList* const draw = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetWindowPos();
    const auto at = [&](int left, int top) { ImGui::SetCursorPos(ImVec2(Px(left), Px(top))); };
    const float thickness = std::max(1.0f, std::round(scale_));
    // Frame padding that gives a control of `heightTwips` its height with the current font.
    const auto padFor = [&](int heightTwips) {
        return ImVec2(std::round(4.0f * scale_), std::max(0.0f, (Px(heightTwips) - ImGui::GetFontSize()) / 2.0f));
    };

    {
        FontScope font(fonts_.Bold);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, padFor(360));
        at(120, 120);
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted("Player Name:");
        ImGui::PopStyleVar();
    }

    {
        // The name box: an editable text with a drop-down list of the stored names beside it.
        FontScope font(fonts_.Normal);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, padFor(360));
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
        const float arrow = Px(360);
        at(1560, 120);
        ImGui::SetNextItemWidth(Px(1935) - arrow);
        if (firstFrame_) ImGui::SetKeyboardFocusHere();
        if (ImGui::InputText("##name", nameBuffer_.data(), nameBuffer_.size(), ImGuiInputTextFlags_CallbackCharFilter,
                             NameFilter)) {
            model_.SetNameText(nameBuffer_.data());
        }
        const ImVec2 boxMin = ImGui::GetItemRectMin();
        ImGui::SameLine();
        ImGui::BeginDisabled(model_.StoredNames().empty());
        if (ImGui::ArrowButton("##names", ImGuiDir_Down)) ImGui::OpenPopup("names");
        ImGui::EndDisabled();
        const ImVec2 boxMax = ImGui::GetItemRectMax();
        ImGui::SetNextWindowPos(ImVec2(boxMin.x, boxMax.y));
        ImGui::SetNextWindowSizeConstraints(ImVec2(boxMax.x - boxMin.x, 0), ImVec2(boxMax.x - boxMin.x, FLT_MAX));
        if (ImGui::BeginPopup("names")) {
            for (const auto& name : model_.StoredNames()) {
                if (ImGui::Selectable(name.c_str(), name == model_.NameText())) {
                    model_.SetNameText(name);
                    CopyToBuffer(model_.NameText(), nameBuffer_.data(), nameBuffer_.size());
                }
            }
            ImGui::EndPopup();
        }
        ImGui::PopStyleVar(2);
    }

    {
        FontScope font(fonts_.Bold);
        at(600, 600);
        ImGui::BeginDisabled(!model_.CanPlay());
        if (ImGui::Button("Play", ImVec2(Px(1335), Px(375)))) action = OptionsAction::Play;
        UnderlineAccessLetter("Play", 0, thickness);
        ImGui::EndDisabled();
    }
    FontScope small(fonts_.Small);
    at(2160, 600);
    if (ImGui::Button("Exit", ImVec2(Px(975), Px(375)))) action = OptionsAction::Exit;
    UnderlineAccessLetter("Exit", 1, thickness);

    const ImU32 lineColour = ImGui::GetColorU32(ImGuiCol_Border);
    draw->AddLine(ImVec2(origin.x + Px(120), origin.y + Px(1200)), ImVec2(origin.x + Px(3480), origin.y + Px(1200)),
                  lineColour, thickness);

    // The two volume frames: a captioned border around three option buttons.
    const auto volumeFrame = [&](int top, const char* caption, const char* id, std::int32_t level) {
        const float textHeight = ImGui::GetFontSize();
        const ImVec2 min(origin.x + Px(120), origin.y + Px(top) + textHeight / 2.0f);
        const ImVec2 max(origin.x + Px(120 + 3495), origin.y + Px(top + 615));
        const ImVec2 captionAt(origin.x + Px(120 + 120), origin.y + Px(top));
        const ImVec2 captionSize = ImGui::CalcTextSize(caption);
        const float gap = Px(45);
        draw->AddRect(min, max, lineColour, 0.0f, 0, thickness);
        // The caption interrupts the top edge.
        draw->AddRectFilled(ImVec2(captionAt.x - gap, min.y - thickness),
                            ImVec2(captionAt.x + captionSize.x + gap, min.y + thickness),
                            ImGui::GetColorU32(ImGuiCol_WindowBg));
        draw->AddText(captionAt, ImGui::GetColorU32(ImGuiCol_Text), caption);
        static constexpr std::array<int, 3> kLefts = {360, 1560, 2640};
        static constexpr std::array<const char*, 3> kLabels = {"Off", "Half", "Full"};
        std::int32_t chosen = level;
        ImGui::PushID(id);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, padFor(255));
        for (std::int32_t i = 0; i < 3; ++i) {
            at(120 + kLefts[i], top + 240);
            if (ImGui::RadioButton(kLabels[i], level == i)) chosen = i;
        }
        ImGui::PopStyleVar();
        ImGui::PopID();
        return chosen;
    };
    model_.SetMusicLevel(volumeFrame(1320, "Music Volume", "music", model_.MusicLevel()));
    model_.SetSfxLevel(volumeFrame(2040, "Sound Effects Volume", "sfx", model_.SfxLevel()));

    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, padFor(285));
    at(120, 2760);
    ImGui::SetNextItemWidth(Px(3495));
    if (ImGui::InputText("##codes", codeBuffer_.data(), codeBuffer_.size())) model_.SetCodeText(codeBuffer_.data());
    ImGui::PopStyleVar();

    // Enter plays and Esc exits from anywhere in the window, unless the name list is open (Esc closes it).
    if (!ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId)) {
        const bool enter = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                           ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false);
        if (enter && model_.CanPlay()) action = OptionsAction::Play;
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) action = OptionsAction::Exit;
    }
    if (io.KeyAlt) {
        if (ImGui::IsKeyPressed(kPlayAccessKey, false) && model_.CanPlay()) action = OptionsAction::Play;
        if (ImGui::IsKeyPressed(kExitAccessKey, false)) action = OptionsAction::Exit;
    }
    return action;
}

namespace {

// Owners of the SDL objects the window lives on; each is released in reverse order of making.
struct SdlVideo {
    bool Started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ~SdlVideo() {
        if (Started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};
struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// A Dear ImGui context of its own for the window's life, with the SDL2 platform backend attached.
class ImGuiSession {
public:
    explicit ImGuiSession(SDL_Window* window) : context_(ImGui::CreateContext()) {
        ImGui::SetCurrentContext(context_);
        ImGui::GetIO().IniFilename = nullptr;  // the layout is fixed: nothing to remember between runs
        backend_ = ImGui_ImplSDL2_InitForSDLRenderer(window);
    }
    ~ImGuiSession() {
        if (backend_) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context_);
    }
    ImGuiSession(const ImGuiSession&) = delete;
    ImGuiSession& operator=(const ImGuiSession&) = delete;
    bool Ready() const { return backend_; }

private:
    ImGuiContext* context_;
    bool backend_ = false;
};

bool IsScreenlessDriver() {
    const char* const driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// How much larger than at 96 dots per inch the window is drawn: the display's density in quarter steps, or
// where the window system does not tell it, the whole-number scale the desktop asks of its programs
// (GDK_SCALE); at least 1, and never so large that the window leaves the display.
float ContentScale(int display) {
    float diagonal = 0.0f;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    float scale = 1.0f;
    if (SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) == 0 && horizontal > 0.0f) {
        scale = std::round(horizontal / 96.0f * 4.0f) / 4.0f;
    } else if (const char* const desktop = std::getenv("GDK_SCALE"); desktop != nullptr) {
        const int whole = std::atoi(desktop);
        if (whole >= 1 && whole <= 8) scale = static_cast<float>(whole);
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const float fits = std::min(static_cast<float>(usable.w) / OptionsPanel::kClientWidth,
                                    static_cast<float>(usable.h) / OptionsPanel::kClientHeight) *
                           0.8f;
        scale = std::min(scale, std::floor(fits * 4.0f) / 4.0f);
    }
    return std::max(1.0f, scale);
}

bool IsTrueTypeName(std::string_view path) {
    if (path.size() < 4) return false;
    std::string suffix(path.substr(path.size() - 4));
    for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return suffix == ".ttf";
}

// The fonts at their sizes, rendered at the renderer's own pixel density so that text stays sharp; the
// classic face where the system has it (or its metric twin), else Dear ImGui's built-in font.
OptionsFonts LoadFonts(float scale, float pixelDensity) {
    ImGuiIO& io = ImGui::GetIO();
    const auto add = [&](bool bold, float pixels) -> ImFont* {
        const auto font = plat::gfx::SystemFont::Get({"Arial", 10, bold, false});
        // Only TrueType files: Dear ImGui's font reader stops the program on a file it cannot parse.
        if (!font || !plat::IsRegularFile(font->FilePath()) || !IsTrueTypeName(font->FilePath())) return nullptr;
        return io.Fonts->AddFontFromFileTTF(font->FilePath().c_str(), std::round(pixels * scale * pixelDensity));
    };
    OptionsFonts fonts;
    fonts.Small = add(false, kSmallFontPixels);
    fonts.Normal = add(false, kBoxFontPixels);
    fonts.Bold = add(true, kBoxFontPixels);
    if (fonts.Small == nullptr || fonts.Normal == nullptr || fonts.Bold == nullptr || !io.Fonts->Build()) {
        io.Fonts->Clear();
        ImFontConfig config;
        config.SizePixels = std::round(kBoxFontPixels * scale * pixelDensity);
        io.Fonts->AddFontDefault(&config);
        fonts = OptionsFonts{};
    }
    io.FontGlobalScale = 1.0f / pixelDensity;
    if (fonts.Small != nullptr) io.FontDefault = fonts.Small;
    return fonts;
}

TexturePtr MakeFontTexture(SDL_Renderer* renderer) {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    // Dear ImGui's RGBA bytes are SDL's ABGR8888 on a little-endian machine: R first in memory.
    TexturePtr texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height));
    if (!texture) return texture;
    SDL_UpdateTexture(texture.get(), nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    io.Fonts->SetTexID(texture.get());
    return texture;
}

// Draws Dear ImGui's triangle lists with SDL's renderer, in window units scaled to the output's pixels.
void RenderDrawData(SDL_Renderer* renderer, const ImDrawData& data, float pixelDensity) {
    SDL_RenderSetScale(renderer, pixelDensity, pixelDensity);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback != nullptr) {
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
                continue;
            }
            const ImVec2 clipMin(cmd.ClipRect.x - data.DisplayPos.x, cmd.ClipRect.y - data.DisplayPos.y);
            const ImVec2 clipMax(cmd.ClipRect.z - data.DisplayPos.x, cmd.ClipRect.w - data.DisplayPos.y);
            if (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y) continue;
            const SDL_Rect clip{static_cast<int>(clipMin.x), static_cast<int>(clipMin.y),
                                static_cast<int>(clipMax.x - clipMin.x), static_cast<int>(clipMax.y - clipMin.y)};
            SDL_RenderSetClipRect(renderer, &clip);
            const ImDrawVert* const vertices = list.VtxBuffer.Data + cmd.VtxOffset;
            SDL_RenderGeometryRaw(
                renderer, static_cast<SDL_Texture*>(cmd.GetTexID()), &vertices->pos.x, sizeof(ImDrawVert),
                reinterpret_cast<const SDL_Color*>(&vertices->col), sizeof(ImDrawVert), &vertices->uv.x,
                sizeof(ImDrawVert), list.VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                list.IdxBuffer.Data + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

bool AskClearScores(SDL_Window* parent) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING,
                                 parent,
                                 "Clear High Scores?",
                                 "Are you sure you want to clear high scores?",
                                 static_cast<int>(std::size(buttons)),
                                 buttons,
                                 nullptr};
    int chosen = 0;
    return SDL_ShowMessageBox(&box, &chosen) == 0 && chosen == 1;
}

// No display: Play with what the store holds, or the closed-window outcome when it holds no usable name.
OptionsOutcome PlayHeadless(OptionsModel& model) {
    return model.CanPlay() ? model.Play(nullptr) : model.Closed();
}

}  // namespace

std::optional<OptionsOutcome> OutcomeOfWindowEvent(const SDL_Event& event, const OptionsModel& model) {
    // Closing the window by its frame sends the close event before the quit that follows the last window, so
    // a quit seen here came from elsewhere: a signal or the desktop session ending.
    if (event.type == SDL_QUIT) return OptionsModel::Exit();
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) return model.Closed();
    return std::nullopt;
}

OptionsOutcome RunOptionsWindow(const OptionsInput& input) {
    OptionsModel model(input);
    if (plat::HeadlessRequested()) return PlayHeadless(model);
    const SdlVideo video;
    if (!video.Started || IsScreenlessDriver()) return PlayHeadless(model);

    const float scale = ContentScale(0);
    const int width = static_cast<int>(std::round(OptionsPanel::kClientWidth * scale));
    const int height = static_cast<int>(std::round(OptionsPanel::kClientHeight * scale));
    const WindowPtr window(SDL_CreateWindow("Vostrel StartUp", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                            height, SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) return PlayHeadless(model);
    RendererPtr renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) return PlayHeadless(model);
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer.get(), &outputWidth, &outputHeight);
    // Where the window system counts in larger units than pixels, the renderer has more pixels than the window.
    const float pixelDensity = std::max(1.0f, static_cast<float>(outputWidth) / static_cast<float>(width));

    const ImGuiSession session(window.get());
    if (!session.Ready()) return PlayHeadless(model);
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    // A plain dialog: no outer border or rounding, and boxes and option buttons with a visible edge.
    style.WindowBorderSize = 0.0f;
    style.WindowRounding = 0.0f;
    style.FrameBorderSize = std::floor(scale);
    style.ScaleAllSizes(scale);
    const OptionsFonts fonts = LoadFonts(scale, pixelDensity);
    const TexturePtr fontTexture = MakeFontTexture(renderer.get());
    if (!fontTexture) return PlayHeadless(model);

    OptionsPanel panel(model, scale, fonts);
    SDL_StartTextInput();
    for (;;) {
        SDL_Event event;
        // Sleeps until something happens, but wakes now and then for the caret's blink.
        if (SDL_WaitEventTimeout(&event, 250) != 0) {
            do {
                ImGui_ImplSDL2_ProcessEvent(&event);
                if (auto outcome = OutcomeOfWindowEvent(event, model)) return *outcome;
            } while (SDL_PollEvent(&event) != 0);
        }
        ImGui_ImplSDL2_NewFrame();
        io.DisplayFramebufferScale = ImVec2(pixelDensity, pixelDensity);
        ImGui::NewFrame();
        const OptionsAction action = panel.Frame();
        ImGui::Render();
        const ImVec4 background = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
        SDL_SetRenderDrawColor(renderer.get(), static_cast<Uint8>(background.x * 255),
                               static_cast<Uint8>(background.y * 255), static_cast<Uint8>(background.z * 255), 255);
        SDL_RenderClear(renderer.get());
        RenderDrawData(renderer.get(), *ImGui::GetDrawData(), pixelDensity);
        SDL_RenderPresent(renderer.get());

        if (action == OptionsAction::Exit) return OptionsModel::Exit();
        if (action == OptionsAction::Play) return model.Play([&window] { return AskClearScores(window.get()); });
    }
}

}  // namespace vostrel
