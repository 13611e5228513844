// The graphics root object: its one adapter (description, display modes, current desktop mode, capabilities)
// and device creation from presentation parameters. What the adapter reports comes from the platform's
// adapter profile: a root takes a copy of the profile when it is made, so a test (or the window layer, which
// knows the real desktop) sets the profile first and every root made afterwards reports it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pylplatform/export.h"
#include "pylplatform/gfx/device.h"
#include "pylplatform/gfx/gfx_types.h"

namespace plat::gfx {

struct PLAT_API AdapterProfile {
    std::string description = "Pylarn software rasterizer";
    std::string driver = "pylplatform";
    // By default 640x480, 800x600, 1024x768 and 1280x1024, each in R5G6B5 and X8R8G8B8 at 60 Hz.
    std::vector<DisplayMode> modes;
    DisplayMode desktop;  // the current mode: 1024x768 X8R8G8B8 at 60 Hz by default
    Caps caps;            // no hardware transform, no pure device, full-screen gamma, 4096 x 4096 textures

    static AdapterProfile Default();
};

// The profile new roots copy. SetAdapterProfile replaces it; ResetAdapterProfile restores the default.
PLAT_API void SetAdapterProfile(const AdapterProfile& profile);
PLAT_API void ResetAdapterProfile();
PLAT_API AdapterProfile CurrentAdapterProfile();

class PLAT_API Direct3D {
public:
    Direct3D();  // copies the current adapter profile
    explicit Direct3D(AdapterProfile profile);

    int GetAdapterCount() const { return 1; }
    Result GetAdapterIdentifier(int adapter, std::uint32_t flags, AdapterIdentifier& identifier) const;
    int GetAdapterModeCount(int adapter) const;  // 0 for an adapter that does not exist
    Result EnumAdapterModes(int adapter, int mode, DisplayMode& displayMode) const;
    Result GetAdapterDisplayMode(int adapter, DisplayMode& displayMode) const;
    Result GetDeviceCaps(int adapter, std::int32_t deviceType, Caps& caps) const;

    // The capabilities this root reports and gives its devices; tests may change them.
    Caps& AdapterCaps() { return profile_.caps; }

    // Creates a device for adapter 0 of type kDevTypeHal. `behaviorFlags` names exactly one kind of
    // vertex processing; hardware processing needs the hardware-transform capability and a pure device
    // needs the pure-device capability as well. Full screen needs a listed mode (refresh 0 takes any);
    // windowed takes the presenter's client size for a width or height of 0. The presenter is the one
    // registered for the device window (or the focus window when that is 0), else a new headless one.
    [[nodiscard]] Result CreateDevice(int adapter, std::int32_t deviceType, std::uint32_t focusWindow,
                                      std::uint32_t behaviorFlags, const PresentParameters& params,
                                      std::shared_ptr<Device>& device) const;

private:
    AdapterProfile profile_;
};

}  // namespace plat::gfx
