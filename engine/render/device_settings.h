// Display settings in the engine context: what the program chose through Device before the display
// device opens. All zero until PylarnEngine::Initialize writes the defaults.
#pragma once

#include <cstdint>

namespace pyl {

struct DeviceSettings {
    std::int32_t TargethWnd = 0;  // window the frames are presented to (a platform window id)
    std::int32_t FormhWnd = 0;    // focus window of the device and of the input and sound devices
    std::int32_t ScreenWidth = 0;
    std::int32_t ScreenHeight = 0;
    std::int32_t ColorBitDepth = 0;  // 16, 24 or 32
    std::int32_t RefreshRate = 0;    // 0: the adapter's default
    bool ShowLogo = false;
    std::int32_t DepthStencilFormat = 0;  // 80: 16-bit depth buffer
    bool TripleBufferedGraphics = false;
    bool EnableDepthStencil = false;
    bool Windowed = false;
    std::int32_t Adapter = 0;  // 0-based adapter ordinal
    bool FullScreenMouseModeExclusive = false;
    bool PresentImmediately = false;  // the inverse of FullScreenVsync
    std::int32_t MaxTextures = 0;
};

}  // namespace pyl
