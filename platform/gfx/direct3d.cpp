// The graphics root object: the adapter profile it reports, and device creation with the checks the
// engine's start-up depends on (capability bits against creation flags, full-screen modes, formats).
#include "pylplatform/gfx/direct3d.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace plat::gfx {

namespace {

// Describes one display adapter and creates devices on it. A process-wide profile sits behind a
// mutex; each root object copies it, or a profile given directly, at construction and answers
// queries from that copy. Device creation checks the flags against the profile's capabilities,
// picks a presenter, resolves the present parameters with its help and only then builds the
// device.
struct ProfileStore {
    std::mutex mutex;
    AdapterProfile profile = AdapterProfile::Default();
};

ProfileStore& TheStore() {
    // Built on first use, so it is ready even when called during another file's static
    // initialisation.
    static ProfileStore store;
    return store;
}

void CopyText(const std::string& text, std::array<char, 512>& out) {
    out.fill('\0');
    // Copies at most 511 characters, so the zero fill always leaves a terminator; a 600-character
    // text is cut to 511.
    std::copy_n(text.begin(), std::min(text.size(), out.size() - 1), out.begin());
}

}  // namespace

AdapterProfile AdapterProfile::Default() {
    AdapterProfile profile;
    const int sizes[4][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
    // Gives eight modes, ordered by size and then format, and this order is what EnumAdapterModes
    // indexes: mode 4 is 1024x768 in R5G6B5 and mode 5 equals the desktop mode.
    for (const auto& size : sizes) {
        for (const Format format : {kFormatR5G6B5, kFormatX8R8G8B8}) {
            profile.modes.push_back(DisplayMode{size[0], size[1], 60, format});
        }
    }
    profile.desktop = DisplayMode{1024, 768, 60, kFormatX8R8G8B8};
    return profile;
}

void SetAdapterProfile(const AdapterProfile& profile) {
    ProfileStore& store = TheStore();
    const std::lock_guard lock(store.mutex);
    // Affects only root objects created afterwards, since existing ones hold their own copy.
    store.profile = profile;
}

void ResetAdapterProfile() {
    SetAdapterProfile(AdapterProfile::Default());
}

AdapterProfile CurrentAdapterProfile() {
    ProfileStore& store = TheStore();
    const std::lock_guard lock(store.mutex);
    // The returned copy is made while the lock is still held.
    return store.profile;
}

Direct3D::Direct3D() : profile_(CurrentAdapterProfile()) {}

Direct3D::Direct3D(AdapterProfile profile) : profile_(std::move(profile)) {}

Result Direct3D::GetAdapterIdentifier(int adapter, std::uint32_t /*flags*/, AdapterIdentifier& identifier) const {
    if (adapter != 0) return kErrInvalidCall;
    // Clears whatever the caller's structure held, as only the two texts are filled in below.
    identifier = AdapterIdentifier{};
    CopyText(profile_.driver, identifier.driver);
    CopyText(profile_.description, identifier.description);
    return kOk;
}

int Direct3D::GetAdapterModeCount(int adapter) const {
    // An unknown adapter has zero modes, not an error.
    return adapter == 0 ? static_cast<int>(profile_.modes.size()) : 0;
}

Result Direct3D::EnumAdapterModes(int adapter, int mode, DisplayMode& displayMode) const {
    if (adapter != 0 || mode < 0 || mode >= GetAdapterModeCount(adapter)) return kErrInvalidCall;
    displayMode = profile_.modes[static_cast<std::size_t>(mode)];
    return kOk;
}

Result Direct3D::GetAdapterDisplayMode(int adapter, DisplayMode& displayMode) const {
    if (adapter != 0) return kErrInvalidCall;
    displayMode = profile_.desktop;
    return kOk;
}

Result Direct3D::GetDeviceCaps(int adapter, std::int32_t deviceType, Caps& caps) const {
    if (adapter != 0) return kErrInvalidCall;
    if (deviceType != kDevTypeHal) return kErrNotAvailable;
    caps = profile_.caps;
    return kOk;
}

Result Direct3D::CreateDevice(int adapter, std::int32_t deviceType, std::uint32_t focusWindow,
                              std::uint32_t behaviorFlags, const PresentParameters& params,
                              std::shared_ptr<Device>& device) const {
    // Any failure below leaves the caller with null.
    device.reset();
    if (adapter != 0) return kErrInvalidCall;
    if (deviceType != kDevTypeHal) return kErrNotAvailable;

    const std::uint32_t processing = behaviorFlags & (kCreateSoftwareVertexProcessing |
                                                      kCreateHardwareVertexProcessing | kCreateMixedVertexProcessing);
    // Exactly one processing flag is required: none, or two together, equals none of the three
    // values.
    if (processing != kCreateSoftwareVertexProcessing && processing != kCreateHardwareVertexProcessing &&
        processing != kCreateMixedVertexProcessing) {
        return kErrInvalidCall;
    }
    const Caps& caps = profile_.caps;
    // Mixed processing needs the hardware transform capability just as full hardware processing
    // does.
    if (processing != kCreateSoftwareVertexProcessing && (caps.devCaps & kDevCapsHwTransformAndLight) == 0) {
        return kErrInvalidCall;
    }
    // A pure device needs hardware processing and its own capability bit.
    if ((behaviorFlags & kCreatePureDevice) != 0 &&
        (processing != kCreateHardwareVertexProcessing || (caps.devCaps & kDevCapsPureDevice) == 0)) {
        return kErrInvalidCall;
    }

    const std::uint32_t window = params.deviceWindow != 0 ? params.deviceWindow : focusWindow;
    // The device window wins over the focus window. With neither, or with no presenter found for
    // it, the device runs headless.
    std::shared_ptr<Presenter> presenter = window != 0 ? FindWindowPresenter(window) : nullptr;
    if (!presenter) presenter = std::make_shared<HeadlessPresenter>();

    PresentParameters effective;
    // The presenter has to be chosen first, because a windowed device may take its size from it.
    const Result checked = EffectivePresentParameters(params, profile_.modes, profile_.desktop, *presenter, effective);
    if (checked != kOk) return checked;

    // Adjusts a copy, so the profile's own capabilities stay as they were.
    Caps deviceCaps = caps;
    deviceCaps.adapterOrdinal = adapter;
    deviceCaps.deviceType = deviceType;
    device = std::make_shared<Device>(Device::CreateKey{}, deviceCaps, effective, std::move(presenter), profile_.modes,
                                      profile_.desktop);
    return kOk;
}

}  // namespace plat::gfx
