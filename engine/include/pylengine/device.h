// Device: the display settings a program chooses before PylarnEngine::InitDevice opens the display, and
// the machine's adapters and display modes. Its properties read and write the DeviceSettings of the
// calling thread's engine context and keep no state of their own. The adapter and mode queries make
// their own graphics root for each call, so they work before InitDevice and after Terminate; a failing
// query (an adapter that does not exist) raises EngineError.
#pragma once

#include <cstdint>
#include <string>

#include "pylengine/export.h"

namespace pyl {

struct PylDisplayMode {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t BitDepth = 0;
    std::int32_t RefreshRate = 0;
};

class PYL_API Device {
public:
    // Setters store the value unchanged unless said otherwise.
    [[nodiscard]] std::int32_t ScreenWidth() const;
    void ScreenWidth(std::int32_t value);
    [[nodiscard]] std::int32_t ScreenHeight() const;
    void ScreenHeight(std::int32_t value);
    // Full-screen refresh rate in Hz; 0 takes the adapter's default.
    [[nodiscard]] std::int32_t RefreshRate() const;
    void RefreshRate(std::int32_t value);
    // The focus window (of the device, the input and the sound) and the window frames are presented to:
    // platform window ids (plat::GameWindow::Id).
    [[nodiscard]] std::int32_t FormhWnd() const;
    void FormhWnd(std::int32_t value);
    [[nodiscard]] std::int32_t TargethWnd() const;
    void TargethWnd(std::int32_t value);
    [[nodiscard]] std::int32_t DepthStencilFormat() const;
    void DepthStencilFormat(std::int32_t value);
    [[nodiscard]] bool ShowLogo() const;
    void ShowLogo(bool value);
    [[nodiscard]] bool TripleBufferedGraphics() const;
    void TripleBufferedGraphics(bool value);
    [[nodiscard]] bool EnableDepthStencil() const;
    void EnableDepthStencil(bool value);
    [[nodiscard]] bool Windowed() const;
    void Windowed(bool value);
    [[nodiscard]] bool FullScreenMouseModeExclusive() const;
    void FullScreenMouseModeExclusive(bool value);
    // 16, 24 or 32; any other value stores 16.
    [[nodiscard]] std::int32_t ColorBitDepth() const;
    void ColorBitDepth(std::int32_t value);
    // Texture slots InitDevice makes; a value below 1 stores 1.
    [[nodiscard]] std::int32_t MaxTextures() const;
    void MaxTextures(std::int32_t value);
    // Adapters are numbered from 1 here; a value below 1 selects the first.
    [[nodiscard]] std::int32_t Adapter() const;
    void Adapter(std::int32_t value);
    // True waits for the vertical retrace in full screen; false presents at once.
    [[nodiscard]] bool FullScreenVsync() const;
    void FullScreenVsync(bool value);

    [[nodiscard]] std::int32_t GetAdapterCount() const;
    // The description of adapter `adapterId` (from 1; 0 or less: the current adapter), without leading
    // and trailing blanks and NULs.
    [[nodiscard]] std::string GetAdapterDescription(std::int32_t adapterId = 0) const;
    // True when the current adapter lists a mode of this size in the format of `depth` (16, 24 or 32) at
    // `refreshRate` (-1: any rate).
    [[nodiscard]] bool IsDisplayModeAvailable(std::int32_t width, std::int32_t height, std::int32_t depth,
                                              std::int32_t refreshRate = -1) const;
    // The current adapter's modes in 16, 24 and 32-bit colour, numbered from 1 in the adapter's order;
    // the total is -1 (never 0) when there are none, and a mode number outside the list gives four -1.
    [[nodiscard]] std::int32_t GetDisplayModeTotal() const;
    [[nodiscard]] PylDisplayMode GetDisplayMode(std::int32_t index) const;
};

}  // namespace pyl
