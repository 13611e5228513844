// Shared vocabulary of the software graphics device: result codes, the numbered render states, texture
// stage states, blend factors, formats and flags (kept at the values of the classic 3D interface the engine
// was written against, so engine code can pass its numbers straight through), and the small records that
// cross the device's interface (rectangles, viewports, presentation parameters, vertices, matrices).
#pragma once

#include <array>
#include <cstdint>

#include "pylplatform/export.h"

namespace plat::gfx {

// ---- Results -------------------------------------------------------------------------------------------
// Every device call answers with a Result: 0 is success, failures are negative (the high bit is set).
using Result = std::int32_t;

constexpr Result MakeFailure(std::uint32_t code) {
    return static_cast<Result>(code);
}
constexpr bool Failed(Result result) {
    return result < 0;
}
constexpr bool Succeeded(Result result) {
    return result >= 0;
}

constexpr Result kOk = 0;
constexpr Result kErrDeviceLost = MakeFailure(0x88760868U);      // lost; cannot be reset yet
constexpr Result kErrDeviceNotReset = MakeFailure(0x88760869U);  // lost; can be reset now
constexpr Result kErrNotAvailable = MakeFailure(0x8876086AU);    // the adapter cannot do what was asked
constexpr Result kErrInvalidCall = MakeFailure(0x8876086CU);     // bad argument or call in the wrong state
constexpr Result kErrOutOfMemory = MakeFailure(0x8007000EU);

// ---- Pixel formats ---------------------------------------------------------------------------------------
// Every colour surface is kept as 32-bit ARGB in memory; the format is a tag for what the caller asked.
// Formats without alpha read their alpha as fully opaque.
using Format = std::int32_t;
constexpr Format kFormatUnknown = 0;
constexpr Format kFormatR8G8B8 = 20;
constexpr Format kFormatA8R8G8B8 = 21;
constexpr Format kFormatX8R8G8B8 = 22;
constexpr Format kFormatR5G6B5 = 23;
constexpr Format kFormatX1R5G5B5 = 24;
constexpr Format kFormatA1R5G5B5 = 25;
constexpr Format kFormatA4R4G4B4 = 26;
constexpr Format kFormatD16Lockable = 70;
constexpr Format kFormatD32 = 71;
constexpr Format kFormatD15S1 = 73;
constexpr Format kFormatD24S8 = 75;
constexpr Format kFormatD24X8 = 77;
constexpr Format kFormatD16 = 80;

PLAT_API bool IsColorFormat(Format format);
PLAT_API bool IsDepthFormat(Format format);
PLAT_API bool FormatHasAlpha(Format format);
PLAT_API int FormatBitDepth(Format format);  // 16, 24 or 32 for colour formats, 0 otherwise

// ---- Resource usage and memory pools ---------------------------------------------------------------------
constexpr std::uint32_t kUsageRenderTarget = 1;
constexpr std::uint32_t kUsageDepthStencil = 2;

using Pool = std::int32_t;
constexpr Pool kPoolDefault = 0;
constexpr Pool kPoolManaged = 1;
constexpr Pool kPoolSystemMem = 2;

// ---- Device creation -------------------------------------------------------------------------------------
constexpr std::int32_t kDevTypeHal = 1;

constexpr std::uint32_t kCreatePureDevice = 0x10;
constexpr std::uint32_t kCreateSoftwareVertexProcessing = 0x20;
constexpr std::uint32_t kCreateHardwareVertexProcessing = 0x40;
constexpr std::uint32_t kCreateMixedVertexProcessing = 0x80;

constexpr std::int32_t kSwapEffectDiscard = 1;
constexpr std::int32_t kSwapEffectFlip = 2;
constexpr std::int32_t kSwapEffectCopy = 3;

constexpr std::uint32_t kPresentIntervalDefault = 0;
constexpr std::uint32_t kPresentIntervalOne = 1;
constexpr std::uint32_t kPresentIntervalImmediate = 0x80000000U;

// Capability bits: DevCaps field, and Caps2 field.
constexpr std::uint32_t kDevCapsHwTransformAndLight = 0x10000;
constexpr std::uint32_t kDevCapsPureDevice = 0x100000;
constexpr std::uint32_t kCaps2FullScreenGamma = 0x20000;

// ---- Render states (numbers of the state table) ----------------------------------------------------------
using RenderState = std::int32_t;
constexpr RenderState kRsSrcBlend = 19;
constexpr RenderState kRsDestBlend = 20;
constexpr RenderState kRsCullMode = 22;
constexpr RenderState kRsAlphaBlendEnable = 27;
constexpr int kRenderStateCount = 256;  // valid numbers are 0 to 255; only the ones above take effect

// Blend factors for kRsSrcBlend and kRsDestBlend.
constexpr std::uint32_t kBlendZero = 1;
constexpr std::uint32_t kBlendOne = 2;
constexpr std::uint32_t kBlendSrcColor = 3;
constexpr std::uint32_t kBlendInvSrcColor = 4;
constexpr std::uint32_t kBlendSrcAlpha = 5;
constexpr std::uint32_t kBlendInvSrcAlpha = 6;
constexpr std::uint32_t kBlendDestAlpha = 7;
constexpr std::uint32_t kBlendInvDestAlpha = 8;
constexpr std::uint32_t kBlendDestColor = 9;
constexpr std::uint32_t kBlendInvDestColor = 10;
constexpr std::uint32_t kBlendSrcAlphaSat = 11;

// Cull modes for kRsCullMode. Clockwise means clockwise as seen on the y-down screen.
constexpr std::uint32_t kCullNone = 1;
constexpr std::uint32_t kCullClockwise = 2;
constexpr std::uint32_t kCullCounterClockwise = 3;

// ---- Texture stage states ---------------------------------------------------------------------------------
using StageState = std::int32_t;
constexpr StageState kTssColorOp = 1;
constexpr StageState kTssColorArg1 = 2;
constexpr StageState kTssColorArg2 = 3;
constexpr StageState kTssAlphaOp = 4;
constexpr StageState kTssAlphaArg1 = 5;
constexpr StageState kTssAlphaArg2 = 6;
constexpr StageState kTssAddressU = 13;
constexpr StageState kTssAddressV = 14;
constexpr StageState kTssMagFilter = 16;
constexpr StageState kTssMinFilter = 17;
constexpr int kStageStateCount = 32;  // valid numbers are 0 to 31
constexpr int kStageCount = 8;        // stages 0 to 7 keep states; only stage 0 draws

// Stage operations (colour and alpha).
constexpr std::uint32_t kTopDisable = 1;
constexpr std::uint32_t kTopSelectArg1 = 2;
constexpr std::uint32_t kTopSelectArg2 = 3;
constexpr std::uint32_t kTopModulate = 4;

// Stage arguments.
constexpr std::uint32_t kTaDiffuse = 0;
constexpr std::uint32_t kTaCurrent = 1;
constexpr std::uint32_t kTaTexture = 2;

// Texture filters. Anything above linear samples as linear.
constexpr std::uint32_t kFilterNone = 0;
constexpr std::uint32_t kFilterPoint = 1;
constexpr std::uint32_t kFilterLinear = 2;

// Texture addressing: the device always clamps; the states are kept for callers that set them.
constexpr std::uint32_t kAddressWrap = 1;
constexpr std::uint32_t kAddressClamp = 3;

// ---- Primitives --------------------------------------------------------------------------------------------
using PrimitiveType = std::int32_t;
constexpr PrimitiveType kPrimPointList = 1;
constexpr PrimitiveType kPrimLineList = 2;
constexpr PrimitiveType kPrimLineStrip = 3;
constexpr PrimitiveType kPrimTriangleList = 4;
constexpr PrimitiveType kPrimTriangleStrip = 5;
constexpr PrimitiveType kPrimTriangleFan = 6;

// Vertex format codes: position with reciprocal w (already in screen pixels), diffuse colour, one pair
// of texture coordinates. The device draws only this combination.
constexpr std::uint32_t kFvfXyzRhw = 0x004;
constexpr std::uint32_t kFvfDiffuse = 0x040;
constexpr std::uint32_t kFvfTex1 = 0x100;
constexpr std::uint32_t kFvfTlVertex = kFvfXyzRhw | kFvfDiffuse | kFvfTex1;  // 0x144

// A pre-transformed, lit vertex: screen position, depth, reciprocal w, ARGB colour, texture coordinates
// (0..1 across the bound texture). Laid out exactly as the 28-byte record the engine hands over.
struct PLAT_API TlVertex {
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    float rhw = 1.0F;
    std::uint32_t color = 0xFFFFFFFFU;
    float u = 0.0F;
    float v = 0.0F;
};
static_assert(sizeof(TlVertex) == 28, "vertices are 28-byte records");

// ---- Clear flags -------------------------------------------------------------------------------------------
constexpr std::uint32_t kClearTarget = 1;
constexpr std::uint32_t kClearZBuffer = 2;
constexpr std::uint32_t kClearStencil = 4;

// ---- Records -----------------------------------------------------------------------------------------------
struct PLAT_API Rect {  // left and top inside, right and bottom outside
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct PLAT_API Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct PLAT_API Vec2 {
    float x = 0.0F;
    float y = 0.0F;
};

// A 4 x 4 matrix for row vectors: a point (x, y) maps to (x*m[0][0] + y*m[1][0] + m[3][0],
// x*m[0][1] + y*m[1][1] + m[3][1]); row 3 holds the translation.
struct PLAT_API Matrix4 {
    std::array<std::array<float, 4>, 4> m{};
    static Matrix4 Identity();
};

struct PLAT_API Viewport {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float minZ = 0.0F;
    float maxZ = 1.0F;
};

struct PLAT_API DisplayMode {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t refreshRate = 0;  // Hz; 0 = the adapter's default
    Format format = kFormatUnknown;
};

// The 13 presentation parameters, in their published order. Window fields carry the platform's window ids.
struct PLAT_API PresentParameters {
    std::int32_t backBufferWidth = 0;  // 0 in windowed mode: the window's client width
    std::int32_t backBufferHeight = 0;
    Format backBufferFormat = kFormatUnknown;
    std::int32_t backBufferCount = 1;
    std::int32_t multiSampleType = 0;
    std::int32_t swapEffect = kSwapEffectFlip;
    std::uint32_t deviceWindow = 0;  // 0: the focus window given at creation
    std::int32_t windowed = 0;
    std::int32_t enableAutoDepthStencil = 0;
    Format autoDepthStencilFormat = kFormatUnknown;
    std::uint32_t flags = 0;
    std::int32_t fullScreenRefreshRateInHz = 0;
    std::uint32_t fullScreenPresentationInterval = kPresentIntervalDefault;
};

struct PLAT_API AdapterIdentifier {
    std::array<char, 512> driver{};
    std::array<char, 512> description{};  // NUL-padded text
    std::uint32_t vendorId = 0;
    std::uint32_t deviceId = 0;
};

struct PLAT_API Caps {
    std::int32_t deviceType = kDevTypeHal;
    std::int32_t adapterOrdinal = 0;
    std::uint32_t caps2 = kCaps2FullScreenGamma;
    std::uint32_t devCaps = 0;
    std::int32_t maxTextureWidth = 4096;
    std::int32_t maxTextureHeight = 4096;
};

// Three tables of 256 entries. The device shows channel value i as entry[i] / 255 rounded (capped at 255),
// so the linear ramp entry[i] = i * 255 leaves the picture unchanged.
struct PLAT_API GammaRamp {
    std::array<std::uint16_t, 256> red{};
    std::array<std::uint16_t, 256> green{};
    std::array<std::uint16_t, 256> blue{};
    static GammaRamp Linear();
};

}  // namespace plat::gfx
