// pyl-logo: draws the engine's 256 x 256 logo image with the software rasterizer, encodes it as a baseline
// JPEG with the platform's image writer and writes it as a C++ source defining pyl::LogoImageBytes(). The upper part
// (0, 0, 256, 130) holds the emblem and the engine's name on black, so the logo blends into a black screen as it fades;
// the soft round highlight at (10, 135, 60, 60) is added over the logo while it sweeps across.
//
// Everything is drawn four times larger and then halved twice with the bilinear filter (each halving
// averages 2 x 2 pixels), which smooths the edges of the triangles and the text.
//
// Usage: pyl-logo OUTPUT.cpp [PREVIEW.bmp]
// The preview is the encoded image decoded again, as a bitmap to look at.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pylplatform/gfx/direct3d.h"
#include "pylplatform/gfx/image_load.h"
#include "pylplatform/gfx/image_save.h"
#include "pylplatform/gfx/sprite_batch.h"
#include "pylplatform/gfx/system_font.h"

namespace {

using namespace plat::gfx;

constexpr int kSide = 256;    // the image
constexpr int kSuper = 4;     // drawing scale before the two halvings
constexpr int kQuality = 94;  // JPEG quality
constexpr float kCentreX = 128.0F;

[[noreturn]] void Fail(std::string_view what) {
    std::cerr << "pyl-logo: " << what << '\n';
    std::exit(1);
}

void Check(Result result, std::string_view what) {
    if (Failed(result)) Fail(std::string(what) + " failed");
}

std::uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000U | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
           static_cast<std::uint32_t>(b);
}

TlVertex Vertex(float x, float y, std::uint32_t color, float u = 0.0F, float v = 0.0F) {
    TlVertex vertex;
    vertex.x = x * kSuper;
    vertex.y = y * kSuper;
    vertex.color = color;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

void SetBlend(Device& device, bool enable, std::uint32_t src = kBlendOne, std::uint32_t dest = kBlendZero) {
    Check(device.SetRenderState(kRsAlphaBlendEnable, enable ? 1U : 0U), "SetRenderState");
    Check(device.SetRenderState(kRsSrcBlend, src), "SetRenderState");
    Check(device.SetRenderState(kRsDestBlend, dest), "SetRenderState");
}

// A rectangle in image units with a colour at each corner (top-left, top-right, bottom-left, bottom-right),
// modulated by `texture` stretched over it when one is given.
void Quad(Device& device, float x0, float y0, float x1, float y1, std::uint32_t tl, std::uint32_t tr, std::uint32_t bl,
          std::uint32_t br, const std::shared_ptr<Texture>& texture = nullptr) {
    Check(device.SetTexture(0, texture), "SetTexture");
    const TlVertex strip[4] = {Vertex(x0, y0, tl, 0, 0), Vertex(x1, y0, tr, 1, 0), Vertex(x0, y1, bl, 0, 1),
                               Vertex(x1, y1, br, 1, 1)};
    Check(device.DrawPrimitiveUp(kPrimTriangleStrip, 2, strip), "DrawPrimitiveUp");
}

void Triangle(Device& device, const TlVertex& a, const TlVertex& b, const TlVertex& c) {
    Check(device.SetTexture(0, nullptr), "SetTexture");
    const TlVertex list[3] = {a, b, c};
    Check(device.DrawPrimitiveUp(kPrimTriangleList, 1, list), "DrawPrimitiveUp");
}

// A texture `side` pixels square holding a soft round spot: `rgb` scaled by `peak` at the centre, falling
// smoothly to black one pixel inside the edge.
std::shared_ptr<Texture> RadialSpot(Device& device, int side, float peak, float r, float g, float b) {
    std::shared_ptr<Texture> texture;
    Check(device.CreateTexture(side, side, 1, 0, kFormatX8R8G8B8, kPoolManaged, texture), "CreateTexture");
    Surface& surface = texture->Level0();
    const float centre = static_cast<float>(side) / 2.0F;
    const float radius = centre - 1.0F;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = (static_cast<float>(x) + 0.5F - centre) / radius;
            const float dy = (static_cast<float>(y) + 0.5F - centre) / radius;
            const float fall = std::max(0.0F, 1.0F - (dx * dx + dy * dy));
            const float k = peak * fall * fall;
            const auto channel = [k](float c) {
                return static_cast<int>(std::lround(std::clamp(c * k, 0.0F, 255.0F)));
            };
            surface.SetPixel(x, y, Rgb(channel(r), channel(g), channel(b)));
        }
    }
    return texture;
}

// White text on black, as a coverage mask `width` x `height` (image units) to colour with Quad. The
// letters are set one by one `tracking` image pixels apart, centred as a line.
std::shared_ptr<Texture> TextMask(Device& device, std::string_view text, const SystemFontDesc& desc, float width,
                                  float height, float tracking) {
    const std::shared_ptr<SystemFont> font = SystemFont::Get(desc);
    if (!font) Fail("no system font can be loaded");
    const int w = static_cast<int>(width) * kSuper;
    const int h = static_cast<int>(height) * kSuper;
    std::shared_ptr<Texture> texture;
    Check(device.CreateTexture(w, h, 1, 0, kFormatX8R8G8B8, kPoolManaged, texture), "CreateTexture");
    Surface& surface = texture->Level0();
    surface.Fill(0xFF000000U);
    const int gap = static_cast<int>(tracking * kSuper);
    int total = 0;
    for (const char c : text) total += font->Measure(std::string_view(&c, 1), kTextSingleLine).width;
    total += gap * static_cast<int>(text.size() - 1);
    int x = (w - total) / 2;
    for (const char c : text) {
        const std::string_view letter(&c, 1);
        const int advance = font->Measure(letter, kTextSingleLine).width;
        font->Draw(surface, letter, Rect{x, 0, x + advance + gap, h}, kTextLeft | kTextVCenter | kTextSingleLine,
                   0xFFFFFFFFU);
        x += advance + gap;
    }
    return texture;
}

// The picture, drawn at kSuper times its size onto the device's current render target.
void DrawLogo(Device& device) {
    Check(device.Clear(kClearTarget, 0xFF000000U, 0.0F, 0), "Clear");
    Check(device.SetVertexShader(kFvfTlVertex), "SetVertexShader");
    Check(device.SetRenderState(kRsCullMode, kCullNone), "SetRenderState");
    Check(device.SetTextureStageState(0, kTssMagFilter, kFilterLinear), "SetTextureStageState");
    Check(device.SetTextureStageState(0, kTssMinFilter, kFilterLinear), "SetTextureStageState");

    // A cool glow behind the emblem, added to the black; it fades out well inside the logo's edges.
    SetBlend(device, true, kBlendOne, kBlendOne);
    const std::shared_ptr<Texture> glow = RadialSpot(device, 128, 0.45F, 40.0F, 120.0F, 255.0F);
    Quad(device, kCentreX - 64.0F, 1.0F, kCentreX + 64.0F, 71.0F, ~0U, ~0U, ~0U, ~0U, glow);

    // The emblem: a crystal pyramid seen from the front, lit from the upper left.
    SetBlend(device, false);
    const float apexY = 8.0F;
    const float sideY = 46.0F;
    const float frontY = 58.0F;
    const float halfWidth = 31.0F;
    Triangle(device, Vertex(kCentreX, apexY, Rgb(190, 244, 255)),
             Vertex(kCentreX - halfWidth, sideY, Rgb(40, 120, 225)), Vertex(kCentreX, frontY, Rgb(70, 165, 245)));
    Triangle(device, Vertex(kCentreX, apexY, Rgb(80, 140, 240)), Vertex(kCentreX, frontY, Rgb(22, 70, 180)),
             Vertex(kCentreX + halfWidth, sideY, Rgb(12, 36, 120)));
    // Light along the front ridge and the upper left edge.
    SetBlend(device, true, kBlendOne, kBlendOne);
    const float ridge = 0.7F;
    Triangle(device, Vertex(kCentreX - ridge, apexY + 1.0F, Rgb(200, 230, 255)),
             Vertex(kCentreX + ridge, apexY + 1.0F, Rgb(200, 230, 255)), Vertex(kCentreX, frontY, Rgb(0, 20, 60)));
    Triangle(device, Vertex(kCentreX, apexY, Rgb(150, 200, 255)),
             Vertex(kCentreX - 0.9F, apexY + 1.2F, Rgb(150, 200, 255)),
             Vertex(kCentreX - halfWidth, sideY, Rgb(10, 30, 70)));

    // The name, silver fading to pale blue, and "ENGINE" spaced out between two fine rules.
    SystemFontDesc nameFont;
    nameFont.faceName = "Arial";
    nameFont.pointSize = 29 * kSuper;
    nameFont.bold = true;
    const std::shared_ptr<Texture> name = TextMask(device, "Pylarn", nameFont, 256.0F, 44.0F, 0.4F);
    Quad(device, 0.0F, 60.0F, 256.0F, 104.0F, Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(140, 190, 240),
         Rgb(140, 190, 240), name);

    SystemFontDesc subFont;
    subFont.faceName = "Arial";
    subFont.pointSize = 8 * kSuper;
    subFont.bold = true;
    const std::shared_ptr<Texture> sub = TextMask(device, "ENGINE", subFont, 128.0F, 16.0F, 4.0F);
    const std::uint32_t subColor = Rgb(110, 190, 255);
    Quad(device, 64.0F, 104.0F, 192.0F, 120.0F, subColor, subColor, subColor, subColor, sub);
    const float ruleY = 111.5F;
    const std::uint32_t dark = Rgb(0, 0, 0);
    const std::uint32_t rule = Rgb(60, 130, 220);
    Quad(device, 36.0F, ruleY, 90.0F, ruleY + 0.75F, dark, rule, dark, rule);
    Quad(device, 166.0F, ruleY, 220.0F, ruleY + 0.75F, rule, dark, rule, dark);

    // The highlight spot, warm white, in its own square below the logo.
    SetBlend(device, false);
    const std::shared_ptr<Texture> spot = RadialSpot(device, 60 * kSuper, 0.8F, 255.0F, 246.0F, 228.0F);
    Quad(device, 10.0F, 135.0F, 70.0F, 195.0F, ~0U, ~0U, ~0U, ~0U, spot);
}

// Halves `source` onto a new render target with the bilinear filter: each pixel the mean of 2 x 2.
std::shared_ptr<Texture> Halve(const std::shared_ptr<Device>& device, const std::shared_ptr<Texture>& source) {
    std::shared_ptr<Texture> target;
    Check(device->CreateTexture(source->Width() / 2, source->Height() / 2, 1, kUsageRenderTarget, kFormatX8R8G8B8,
                                kPoolDefault, target),
          "CreateTexture");
    Check(device->SetRenderTarget(target->Level0Shared(), nullptr), "SetRenderTarget");
    SetBlend(*device, false);
    SpriteBatch batch(device);
    Check(batch.Begin(), "SpriteBatch.Begin");
    Check(batch.Draw(source.get(), nullptr, Vec2{0.5F, 0.5F}, Vec2{}, 0.0F, Vec2{}, 0xFFFFFFFFU), "SpriteBatch.Draw");
    Check(batch.End(), "SpriteBatch.End");
    return target;
}

// The surface as the platform's image writer takes it: packed ARGB rows.
Image ToImage(const Surface& surface) {
    Image image{surface.Width(), surface.Height(), {}};
    image.pixels.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) image.pixels.push_back(surface.Pixel(x, y));
    }
    return image;
}

void WriteSource(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "// Generated by tools/pyl-logo: the engine's logo image, a " << kSide << " x " << kSide
        << " JPEG. Do not edit.\n"
           "#include \"render/logo.h\"\n\n"
           "namespace pyl {\n\nnamespace {\n\nconstexpr std::uint8_t kLogoJpeg[] = {";
    char hex[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(hex, sizeof hex, "0x%02X,", bytes[i]);
        out << (i % 16 == 0 ? "\n    " : " ") << hex;
    }
    out << "\n};\n\n}  // namespace\n\n"
           "std::span<const std::uint8_t> LogoImageBytes() {\n    return kLogoJpeg;\n}\n\n}  // namespace pyl\n";
    out.close();
    if (!out) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "Usage: pyl-logo OUTPUT.cpp [PREVIEW.bmp]\n";
        return 2;
    }
    const Direct3D root(AdapterProfile::Default());
    PresentParameters params;
    params.backBufferWidth = kSide;
    params.backBufferHeight = kSide;
    params.backBufferFormat = kFormatX8R8G8B8;
    params.windowed = 1;
    std::shared_ptr<Device> device;
    Check(root.CreateDevice(0, kDevTypeHal, 0, kCreateSoftwareVertexProcessing, params, device), "CreateDevice");

    std::shared_ptr<Texture> large;
    Check(device->CreateTexture(kSide * kSuper, kSide * kSuper, 1, kUsageRenderTarget, kFormatX8R8G8B8, kPoolDefault,
                                large),
          "CreateTexture");
    Check(device->SetRenderTarget(large->Level0Shared(), nullptr), "SetRenderTarget");
    DrawLogo(*device);
    std::shared_ptr<Texture> image = large;
    for (int side = kSide * kSuper; side > kSide; side /= 2) image = Halve(device, image);

    std::vector<std::uint8_t> jpeg;
    Check(EncodeImage(ToImage(image->Level0()), ImageFileType::kJpg, jpeg, kQuality), "EncodeImage");
    WriteSource(argv[1], jpeg);
    if (argc == 3) {
        Image decoded;
        Check(DecodeImage(jpeg, decoded), "DecodeImage");
        Check(SaveImageToFile(argv[2], ImageFileType::kBmp, decoded), "SaveImageToFile");
    }
    return 0;
}
