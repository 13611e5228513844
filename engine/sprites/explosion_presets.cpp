// The numbered explosion presets of SpritePFX::Explosion as one table of families: each row covers a run
// of styles that share their rules, with the values that cycle inside the run (node counts, images, spread)
// picked by the style's place in it. A style without a row builds nothing.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/helpers.h"
#include "pylengine/numeric.h"
#include "sprites/explosion_pool.h"
#include "sprites/sprite_store.h"

namespace pyl {

namespace {

// How a piece gets its bearing and speed in BuildNode, where n is its place in the explosion
// counted from 0. None leaves both speeds at 0.
enum class Motion : std::uint8_t {
    None,
    Diagonal,          // bearing 45 + 90 n at `speed`
    DiagonalSlowLast,  // as Diagonal, the fourth piece (bearing 315) at half speed
    Crosswise,         // bearings 225, 315, 45, 135 for n = 0 to 3 at `speed`
    Inward,            // as Diagonal with the velocity negated
    Random,            // bearing rnd(0, 360), speed rnd(1, 300) x speedStep + speed
};

// How a piece gets its start angle and turning rate. The spin pair draws a rate and then a
// direction, each way half the time.
enum class Spin : std::uint8_t {
    None,
    RandomStart,  // start rnd(0, 360), turning by the spin pair (spinSteps, spinRate) when given
    Turning,      // start 0, turning by the spin pair
    Fixed,        // start `rotateStart`, turning rotateDir x v
    Bearing,      // start along the piece's bearing of travel
};

// Where a piece starts, with s as the size scale. X and y are drawn separately by the same rule,
// so the spread is a square, even for Ring.
enum class Placement : std::uint8_t {
    Centre,
    A,     // Xpos - 4 s + rnd(1, round(8 s))
    B,     // Xpos + rnd(round(-8 s), round(16 s))
    Ring,  // Xpos + s x (rnd(0, 2R) - R)
};

// The colour a piece gets before the caller's own red, green and blue, which replace it channel by
// channel when they are 0 or more.
enum class Tint : std::uint8_t {
    White,
    Dim,         // 80, 80, 80
    Grey,        // one rnd(tintLow, 255) for all three
    RandomEach,  // rnd(tintLow, 255) each
};

// A rectangle of the effects texture in pixels. A width of 0 marks an unused place in a family's
// image list, so a real image needs a width above 0.
struct Image {
    float x, y, w, h;
};

struct CountRange {
    std::int32_t low, high;
};

// Values of a family; the arrays hold the cycle of the values that change from style to style.
struct Family {
    // Both ends of the run belong to the family.
    std::int32_t first;
    std::int32_t last;
    // The place, (style - first) % cycle, indexes the arrays directly. The cycle must therefore be
    // at least 1 and no longer than the filled part of `counts`, or than `ringRadius` for a Ring
    // family.
    std::int32_t cycle = 1;              // length of the cycle of counts, images and radii
    std::array<CountRange, 5> counts{};  // node counts, by place in the cycle
    std::array<Image, 5> images{};       // images by place in the cycle; one image alone serves every place
    // Picks one of several images side by side in the texture, separately for each piece; 0 keeps
    // the x of the image as it is.
    std::int32_t imageXSteps = 0;        // > 0: image x += imageXStep x rnd(0, imageXSteps - 1)
    float imageXStep = 0.0F;
    float alphaStart = 255.0F;
    // In these notes v is the speed scale and s the size scale of the call. At v = 2 the default
    // of -0.2 becomes -0.4, matching the halved life.
    float alphaDir = -0.2F;   // x v
    float scaleStart = 1.0F;  // x s
    float scaleDir = 0.0F;    // x s v
    Spin spin = Spin::None;
    // With 32 steps, a rate of 0.005 and v = 1 the turn is between 0.005 and 0.16 either way. 0
    // steps means no turning and no draw from the generator.
    std::int32_t spinSteps = 0;  // RotateDir = rnd(1, spinSteps) x spinRate x v, either way
    float spinRate = 0.0F;
    float rotateStart = 0.0F;
    float rotateDir = 0.0F;
    Motion motion = Motion::None;
    float speed = 0.0F;
    // Used by Motion::Random alone: 0.025 with a step of 0.00025 gives speeds from 0.02525 to 0.1.
    float speedStep = 0.0F;
    float gravity = 0.0F;  // YThrust = gravity x v x s
    Placement placement = Placement::Centre;
    std::array<float, 3> ringRadius{};  // by place in the cycle
    float nodeDelay = 0.0F;             // n x nodeDelay
    // With a node delay of 50 and v = 2, the third piece (n = 2) waits 100 / 2 = 50 ms when scaled
    // and 100 ms when not.
    bool nodeDelayScaled = true;        // divided by v
    float life = 0.0F;                  // / v
    float duration = 0.0F;              // / v
    Tint tint = Tint::White;
    // The lowest channel value for Grey and RandomEach; the other tints ignore it.
    std::int32_t tintLow = 0;
};

// Equal ends make the count draw give exactly n while fixed and varying families share one path.
constexpr CountRange Fixed(std::int32_t n) {
    return {n, n};
}

// Three places are filled and the other two are zero, so a family using this list needs a cycle of
// 3 or less. Style 20 gets 10 to 30 pieces, 21 gets 30 to 50 and 22 gets 70 to 100.
constexpr std::array<CountRange, 5> kSmallMidLarge{CountRange{10, 30}, CountRange{30, 50}, CountRange{70, 100}};
constexpr std::array<CountRange, 5> kStreaks{Fixed(40), Fixed(70), Fixed(100)};
constexpr std::array<Image, 5> kGlints{Image{1, 202, 18, 18}, Image{21, 202, 18, 18}, Image{41, 201, 21, 19},
                                       Image{65, 197, 29, 29}, Image{99, 197, 27, 26}};
constexpr std::array<Image, 5> kFlares{Image{129, 199, 32, 33}, Image{165, 202, 32, 30}, Image{200, 202, 32, 33}};
// The width of 16 matters beyond drawing: Sparks tests it to turn on the choice among neighbouring
// images.
constexpr std::array<Image, 5> kSparkImage{Image{0, 130, 16, 16}};
constexpr std::array<Image, 5> kDust{Image{155, 48, 18, 18}};
constexpr std::array<Image, 5> kCloud{Image{180, 50, 40, 41}};

// Members not named in these builders keep the defaults of Family. Spin steps stay 0 here, so a
// piece takes a random angle and holds it. Two pieces leave at bearings 45 and 135, four fill all
// the diagonals.
constexpr Family Smoke(std::int32_t style, std::int32_t nodes, float alpha, Tint tint) {
    return {.first = style,
            .last = style,
            .counts = {Fixed(nodes)},
            .images = {Image{0, 0, 32, 29}},
            .alphaStart = alpha,
            .alphaDir = -0.3F,
            .scaleStart = 1.0F,
            .scaleDir = 0.001F,
            .spin = Spin::RandomStart,
            .motion = Motion::Diagonal,
            .speed = 0.01F,
            .placement = Placement::A,
            .nodeDelay = 10.0F,
            .life = 1000.0F,
            .duration = 1500.0F,
            .tint = tint};
}

// One growing, fading image at the centre.
constexpr Family Flash(std::int32_t first, std::int32_t last, Image image, Spin spin = Spin::None,
                       float rotateStart = 0.0F, float rotateDir = 0.0F) {
    // The single piece has no motion and stays at the centre. The two rotate values count for
    // Spin::Fixed alone; with RandomStart, as in style 9, the angle is random and does not change.
    return {.first = first,
            .last = last,
            .counts = {Fixed(1)},
            .images = {image},
            .scaleStart = 0.25F,
            .scaleDir = 0.002F,
            .spin = spin,
            .rotateStart = rotateStart,
            .rotateDir = rotateDir,
            .life = 2000.0F,
            .duration = 2000.0F};
}

// The style number also picks the size of the effect: up to 11 it has two pieces and 2000 ms,
// above that four pieces and 4000 ms. DiagonalSlowLast needs the four, since it slows the piece
// with n = 3.
constexpr Family Shards(std::int32_t first, std::int32_t last, float scaleStart, float scaleDir, Motion motion,
                        float speed, std::int32_t spinSteps) {
    return {.first = first,
            .last = last,
            .counts = {Fixed(first <= 11 ? 2 : 4)},
            .images = {Image{154, 0, 50, 45}},
            .alphaDir = -0.5F,
            .scaleStart = scaleStart,
            .scaleDir = scaleDir,
            .spin = Spin::RandomStart,
            .spinSteps = spinSteps,
            .spinRate = 0.02F,
            .motion = motion,
            .speed = speed,
            .life = first <= 11 ? 2000.0F : 4000.0F,
            .duration = first <= 11 ? 2000.0F : 4000.0F};
}

// The pieces start one after another, at 0, 50, 100 and 150 ms at a speed scale of 1.
constexpr Family Chunks(std::int32_t style, Image image, float scaleStart, float scaleDir, Motion motion, float speed) {
    return {.first = style,
            .last = style,
            .counts = {Fixed(4)},
            .images = {image},
            .scaleStart = scaleStart,
            .scaleDir = scaleDir,
            .spin = Spin::RandomStart,
            .spinSteps = 16,
            .spinRate = 0.02F,
            .motion = motion,
            .speed = speed,
            .nodeDelay = 50.0F,
            .life = 4000.0F,
            .duration = 4000.0F};
}

// Covers three styles that differ in piece count. An image 16 wide is taken as the first of a row
// of 16, giving x offsets of 0 to 240; the dust image, 18 wide, is used as it is. The image sits
// in the first place and serves all three styles through the fallback in BuildNode.
constexpr Family Sparks(std::int32_t first, std::array<Image, 5> images, float scaleStart, float scaleDir,
                        float spinRate, Tint tint, std::int32_t tintLow) {
    return {.first = first,
            .last = first + 2,
            .cycle = 3,
            .counts = kSmallMidLarge,
            .images = images,
            .imageXSteps = images[0].w == 16.0F ? 16 : 0,
            .imageXStep = 16.0F,
            .scaleStart = scaleStart,
            .scaleDir = scaleDir,
            .spin = Spin::RandomStart,
            .spinSteps = 32,
            .spinRate = spinRate,
            .motion = Motion::Random,
            .speed = 0.025F,
            .speedStep = 0.00025F,
            .gravity = 0.0001F,
            .life = 4000.0F,
            .duration = 4000.0F,
            .tint = tint,
            .tintLow = tintLow};
}

// The pieces neither travel nor turn; they appear in turn around the centre and shrink. The radius
// grows with the style, so Puffs(38) uses 40, 50 and 60 for styles 38, 39 and 40.
constexpr Family Puffs(std::int32_t first, Tint tint, std::int32_t tintLow) {
    return {.first = first,
            .last = first + 2,
            .cycle = 3,
            .counts = kSmallMidLarge,
            .images = kCloud,
            .scaleStart = 2.0F,
            .scaleDir = -0.004F,
            .placement = Placement::Ring,
            .ringRadius = {40.0F, 50.0F, 60.0F},
            .nodeDelay = 30.0F,
            .life = 4000.0F,
            .duration = 4000.0F,
            .tint = tint,
            .tintLow = tintLow};
}

// One style per image: Glow(52, 5) covers 52 to 56, and each shows its own image as a single
// piece. The cycle can be 5 at most, the length of the count and image lists.
constexpr Family Glow(std::int32_t first, std::int32_t cycle, std::array<Image, 5> images, bool spin, Tint tint) {
    return {.first = first,
            .last = first + cycle - 1,
            .cycle = cycle,
            .counts = {Fixed(1), Fixed(1), Fixed(1), Fixed(1), Fixed(1)},
            .images = images,
            .alphaDir = -0.15F,
            .scaleStart = 0.5F,
            .scaleDir = 0.005F,
            .spin = spin ? Spin::Turning : Spin::None,
            .spinSteps = spin ? 32 : 0,
            .spinRate = 0.005F,
            .life = 2500.0F,
            .duration = 2500.0F,
            .tint = tint,
            .tintLow = 10};
}

// Each piece takes one of eight narrow images, at x 200 to 228 in steps of 4, and is turned to its
// own bearing so that it points along its path.
constexpr Family Streaks(std::int32_t first, Tint tint) {
    return {.first = first,
            .last = first + 2,
            .cycle = 3,
            .counts = kStreaks,
            .images = {Image{200, 95, 3, 20}, Image{200, 95, 3, 20}, Image{200, 95, 3, 20}},
            .imageXSteps = 8,
            .imageXStep = 4.0F,
            .spin = Spin::Bearing,
            .motion = Motion::Random,
            .speed = 0.025F,
            .speedStep = 0.00025F,
            .life = 4000.0F,
            .duration = 4000.0F,
            .tint = tint,
            .tintLow = 10};
}

// The wait between pieces is not divided by the speed scale here, though life and duration are.
// The count is a range, so two explosions of the same style can differ in size.
constexpr Family Embers(std::int32_t style, Image image, CountRange count, float scaleStart, float scaleDir,
                        std::int32_t spinSteps, float speed, float speedStep) {
    return {.first = style,
            .last = style,
            .counts = {count},
            .images = {image},
            .scaleStart = scaleStart,
            .scaleDir = scaleDir,
            .spin = Spin::RandomStart,
            .spinSteps = spinSteps,
            .spinRate = 0.01F,
            .motion = Motion::Random,
            .speed = speed,
            .speedStep = speedStep,
            .gravity = 0.000045F,
            .placement = Placement::B,
            .nodeDelay = 10.0F,
            .nodeDelayScaled = false,
            .life = 4000.0F,
            .duration = 4000.0F,
            .tint = Tint::RandomEach,
            .tintLow = 50};
}

// These images are named because more than one row uses each of them.
constexpr Image kRing{34, 2, 20, 21};
constexpr Image kBlast{0, 32, 64, 64};
constexpr Image kSmallBlast{0, 96, 32, 32};
constexpr Image kSwirl{0, 150, 50, 50};
constexpr Image kBurstH{50, 150, 86, 46};
constexpr Image kBurstV{135, 150, 87, 49};

// The runs must not overlap, since the lookup takes the first row that fits. Style 7 has no row
// and builds nothing. Designated values have to follow the order of the members in Family.
constexpr Family kFamilies[] = {
    Smoke(1, 2, 240.0F, Tint::Dim),
    Smoke(2, 4, 250.0F, Tint::Dim),
    Smoke(3, 2, 200.0F, Tint::White),
    Smoke(4, 4, 200.0F, Tint::White),
    {.first = 5,
     .last = 5,
     .counts = {Fixed(2)},
     .images = {kRing},
     .alphaStart = 200.0F,
     .alphaDir = -0.3F,
     .scaleDir = 0.001F,
     .spin = Spin::RandomStart,
     .motion = Motion::Diagonal,
     .speed = 0.01F,
     .placement = Placement::A,
     .nodeDelay = 10.0F,
     .life = 1000.0F,
     .duration = 1500.0F},
    {.first = 6,
     .last = 6,
     .counts = {Fixed(4)},
     .images = {kRing},
     .alphaStart = 200.0F,
     .alphaDir = -0.3F,
     .scaleDir = 0.001F,
     .spin = Spin::RandomStart,
     .motion = Motion::Diagonal,
     .speed = 0.01F,
     .placement = Placement::A,
     .nodeDelay = 10.0F,
     .life = 1000.0F,
     .duration = 1500.0F},
    Flash(8, 8, Image{90, 0, 60, 65}),
    Flash(9, 9, Image{90, 65, 64, 64}, Spin::RandomStart),
    Shards(10, 10, 0.5F, 0.001F, Motion::Random, 0.01F, 9),
    Shards(11, 11, 1.0F, -0.001F, Motion::Random, 0.01F, 9),
    Shards(12, 12, 0.5F, 0.001F, Motion::DiagonalSlowLast, 0.02F, 11),
    Shards(13, 13, 1.0F, -0.001F, Motion::DiagonalSlowLast, 0.02F, 11),
    Chunks(14, kBlast, 0.5F, 0.0005F, Motion::Diagonal, 0.01F),
    Chunks(15, kBlast, 1.5F, -0.001F, Motion::Crosswise, 0.0055F),
    Chunks(16, kSmallBlast, 0.5F, 0.0005F, Motion::Diagonal, 0.005F),
    Chunks(17, kSmallBlast, 1.5F, -0.001F, Motion::Diagonal, 0.005F),
    {.first = 18,
     .last = 18,
     .counts = {Fixed(1)},
     .images = {Image{58, 1, 32, 32}},
     .alphaDir = -0.15F,
     .scaleStart = 2.0F,
     .scaleDir = -0.005F,
     .life = 2000.0F,
     .duration = 2000.0F},
    {.first = 19,
     .last = 19,
     .counts = {Fixed(1)},
     .images = {Image{58, 1, 32, 32}},
     .alphaDir = -0.15F,
     .scaleStart = 0.5F,
     .scaleDir = 0.005F,
     .life = 2000.0F,
     .duration = 2000.0F},
    Sparks(20, kSparkImage, 2.0F, -0.001F, 0.01F, Tint::White, 0),
    Sparks(23, kSparkImage, 1.0F, 0.001F, 0.01F, Tint::White, 0),
    Sparks(26, kDust, 2.0F, -0.0015F, 0.02F, Tint::Grey, 190),
    Sparks(29, kDust, 0.5F, 0.0015F, 0.02F, Tint::Grey, 190),
    Sparks(32, kDust, 2.0F, -0.0015F, 0.02F, Tint::RandomEach, 10),
    Sparks(35, kDust, 0.5F, 0.0015F, 0.02F, Tint::RandomEach, 10),
    Puffs(38, Tint::Grey, 200),
    Puffs(41, Tint::RandomEach, 10),
    {.first = 44,
     .last = 44,
     .counts = {Fixed(4)},
     .images = {kSwirl},
     .scaleStart = 1.0F,
     .scaleDir = 0.001F,
     .spin = Spin::RandomStart,
     .spinSteps = 32,
     .spinRate = 0.005F,
     .motion = Motion::Diagonal,
     .speed = 0.01F,
     .placement = Placement::A,
     .life = 2000.0F,
     .duration = 2000.0F},
    {.first = 45,
     .last = 45,
     .counts = {Fixed(4)},
     .images = {kSwirl},
     .scaleStart = 1.5F,
     .scaleDir = -0.001F,
     .spin = Spin::RandomStart,
     .spinSteps = 32,
     .spinRate = 0.005F,
     .motion = Motion::Inward,
     .speed = 0.004F,
     .placement = Placement::A,
     .life = 2000.0F,
     .duration = 2000.0F},
    Flash(46, 46, kBurstH),
    Flash(47, 47, kBurstH, Spin::Fixed, 315.0F, 0.08F),
    Flash(48, 48, kBurstH, Spin::Fixed, 45.0F, -0.08F),
    Flash(49, 49, kBurstV),
    Flash(50, 50, kBurstV, Spin::Fixed, 315.0F, 0.08F),
    Flash(51, 51, kBurstV, Spin::Fixed, 45.0F, -0.08F),
    Glow(52, 5, kGlints, false, Tint::White),
    Glow(57, 5, kGlints, false, Tint::RandomEach),
    Glow(62, 5, kGlints, true, Tint::White),
    Glow(67, 5, kGlints, true, Tint::RandomEach),
    Flash(72, 72, Image{204, 0, 31, 31}),
    Glow(73, 3, kFlares, false, Tint::White),
    Glow(76, 3, kFlares, false, Tint::RandomEach),
    Glow(79, 3, kFlares, true, Tint::White),
    Glow(82, 3, kFlares, true, Tint::RandomEach),
    Streaks(85, Tint::White),
    Streaks(88, Tint::RandomEach),
    Embers(91, Image{240, 0, 8, 8}, CountRange{8, 30}, 2.0F, 0.0061F, 32, 0.02F, 0.0003F),
    Embers(92, Image{240, 0, 8, 8}, CountRange{8, 30}, 5.0F, -0.0009F, 32, 0.02F, 0.0003F),
    Embers(93, Image{250, 0, 1, 1}, CountRange{16, 60}, 1.0F, 0.02F, 40, 0.01F, 0.0003F),
    Embers(94, Image{250, 0, 1, 1}, CountRange{16, 60}, 15.0F, -0.005F, 40, 0.01F, 0.0003F),
};

// The pointer leads into the constant table, so it stays valid and has no owner. Styles such as 0,
// 7 and 95 give null.
const Family* FindFamily(std::int32_t style) {
    for (const Family& family : kFamilies) {
        if (style >= family.first && style <= family.last) return &family;
    }
    return nullptr;
}

float Placed(plat::Random& random, float centre, const Family& family, std::int32_t place, float s) {
    switch (family.placement) {
        case Placement::A:
            // At s = 1 the offset runs from -3 to 4, at s = 2 from -7 to 8.
            return centre - 4.0F * s + static_cast<float>(RandomInRange(random, 1, Round(8.0F * s)));
        case Placement::B:
            // The range is lopsided: at s = 1 the offset runs from -8 to 16, so the pieces lean
            // towards larger coordinates.
            return centre + static_cast<float>(RandomInRange(random, Round(-8.0F * s), Round(16.0F * s)));
        case Placement::Ring: {
            // The draw is made in unscaled units and scaled afterwards: radius 40 gives 0 to 80,
            // less 40 is -40 to 40, and s = 2 stretches that to -80 to 80.
            const float radius = family.ringRadius[static_cast<std::size_t>(place)];
            const auto spread = static_cast<float>(RandomInRange(random, 0, Round(2.0F * radius)));
            return centre + s * (spread - radius);
        }
        case Placement::Centre:
            break;
    }
    return centre;
}

// Fills one piece from its family. The draws come from a shared generator in a fixed order (image,
// motion, spin, position, tint), so moving a step changes what the same generator state produces.
void BuildNode(plat::Random& random, const MathTables& math, ExplosionNode& node, const Family& family,
               std::int32_t place, std::int32_t n, float xpos, float ypos, float s, float v) {
    // Slots are reused by the ring and keep old contents, so the piece is reset first; the cases
    // below that set nothing rely on these zeros.
    node = ExplosionNode{};
    // A family whose image does not change with the style names it once.
    const Image& cycled = family.images[static_cast<std::size_t>(place)];
    // Style 22 has place 2, where the spark list is empty, so its width of 0 leads back to the
    // first image.
    const Image& image = cycled.w > 0.0F ? cycled : family.images[0];
    node.SrcX = image.x;
    if (family.imageXSteps > 0) {
        node.SrcX += family.imageXStep * static_cast<float>(RandomInRange(random, 0, family.imageXSteps - 1));
    }
    node.SrcY = image.y;
    node.Width = image.w;
    node.Height = image.h;
    node.Alpha = family.alphaStart;
    node.AlphaDir = family.alphaDir * v;
    node.Scale = family.scaleStart * s;
    // Growth follows both scales: a larger explosion grows by more, and a faster one reaches the
    // same size in its shorter life.
    node.ScaleDir = family.scaleDir * s * v;

    float bearing = 0.0F;
    float speed = family.speed;
    switch (family.motion) {
        case Motion::Diagonal:
        case Motion::Inward:
            // The pieces n = 0 to 3 get 45, 135, 225 and 315.
            bearing = 45.0F + 90.0F * static_cast<float>(n);
            break;
        case Motion::DiagonalSlowLast:
            bearing = 45.0F + 90.0F * static_cast<float>(n);
            if (n == 3) speed /= 2.0F;
            break;
        case Motion::Crosswise: {
            constexpr float kBearings[4] = {225.0F, 315.0F, 45.0F, 135.0F};
            // The remainder keeps the index inside the four bearings for larger piece counts.
            bearing = kBearings[n % 4];
            break;
        }
        case Motion::Random:
            bearing = static_cast<float>(RandomInRange(random, 0, 360));
            speed = static_cast<float>(RandomInRange(random, 1, 300)) * family.speedStep + family.speed;
            break;
        case Motion::None:
            break;
    }
    if (family.motion != Motion::None) {
        // The bearing and speed become an x and y step, which is then scaled by both v and s, so
        // the flight path grows with the explosion.
        const PylXY step = DirectionStep(math, bearing, speed);
        // Negating both parts reverses the direction: a piece with bearing 45 travels towards 225.
        const float sign = family.motion == Motion::Inward ? -1.0F : 1.0F;
        node.XSpeed = sign * v * step.X * s;
        node.YSpeed = sign * v * step.Y * s;
    }
    node.YThrust = family.gravity * v * s;

    switch (family.spin) {
        case Spin::RandomStart:
        case Spin::Turning:
            // Turning skips this draw and keeps the angle of 0 from the reset.
            if (family.spin == Spin::RandomStart) node.Rotate = static_cast<float>(RandomInRange(random, 0, 360));
            if (family.spinSteps > 0) {
                node.RotateDir = static_cast<float>(RandomInRange(random, 1, family.spinSteps)) * family.spinRate * v;
                if (RollPercent(random, 50)) node.RotateDir = -node.RotateDir;
            }
            break;
        case Spin::Fixed:
            node.Rotate = family.rotateStart;
            node.RotateDir = family.rotateDir * v;
            break;
        case Spin::Bearing:
            // This needs the bearing chosen by the motion above, so the motion step has to come
            // first.
            node.Rotate = bearing;
            break;
        case Spin::None:
            break;
    }

    node.X = Placed(random, xpos, family, place, s);
    node.Y = Placed(random, ypos, family, place, s);
    // The first piece has n = 0 and so no delay of its own.
    node.StartDelay = static_cast<float>(n) * family.nodeDelay;
    if (family.nodeDelayScaled) node.StartDelay /= v;
    // At a speed scale of 2 a life of 4000 ms becomes 2000 ms; the division relies on the caller
    // having refused scales of 0 or less.
    node.Life = family.life / v;

    switch (family.tint) {
        case Tint::White:
            node.Red = node.Green = node.Blue = 255;
            break;
        case Tint::Dim:
            node.Red = node.Green = node.Blue = 80;
            break;
        case Tint::Grey:
            // One draw shared by the three channels keeps the colour grey; three draws would tint
            // it.
            node.Red = node.Green = node.Blue = RandomInRange(random, family.tintLow, 255);
            break;
        case Tint::RandomEach:
            node.Red = RandomInRange(random, family.tintLow, 255);
            node.Green = RandomInRange(random, family.tintLow, 255);
            node.Blue = RandomInRange(random, family.tintLow, 255);
            break;
    }
    node.Active = true;
}

}  // namespace

bool BuildExplosionPreset(ExplosionPool& pool, plat::Random& random, const MathTables& math, std::int32_t style,
                          float xpos, float ypos, float sizeScale, float speedScale, float startDelay,
                          std::int32_t layer, std::int32_t red, std::int32_t green, std::int32_t blue,
                          std::int32_t sourceMode, std::int32_t destinationMode) {
    // The style and speed scale are checked before a slot is taken, so a refused call does not
    // move the ring cursor or overwrite an explosion.
    const Family* family = FindFamily(style);
    // Times are divided by the speed scale, so a scale of 0 or less has no meaning.
    if (family == nullptr || !(speedScale > 0.0F)) return false;
    ExplosionSlot* slot = TakeExplosionSlot(pool, layer, startDelay, pool.EffectsTexture, sourceMode, destinationMode);
    // Null means the layer lies outside the pool.
    if (slot == nullptr) return false;
    // Style 30 in the run 29 to 31 has place 1, and so takes the count range 30 to 50.
    const std::int32_t place = (style - family->first) % family->cycle;
    const CountRange range = family->counts[static_cast<std::size_t>(place)];
    // The clamp keeps every piece inside the slot's array, whatever a table row says, and gives at
    // least one piece.
    const std::int32_t count = std::clamp(RandomInRange(random, range.low, range.high), 1, kExplosionNodes);
    slot->NodeCount = static_cast<float>(count);
    slot->Duration = family->duration / speedScale;
    for (std::int32_t n = 0; n < count; ++n) {
        // Pieces are numbered from 1 in the slot, where element 0 is unused, while n from 0 drives
        // bearings and delays.
        ExplosionNode& node = slot->Nodes[static_cast<std::size_t>(n + 1)];
        BuildNode(random, math, node, *family, place, n, xpos, ypos, sizeScale, speedScale);
        // A negative channel keeps the family's tint, so red 255 with green and blue at -1 changes
        // red alone. Values above 255 are not cut here.
        if (red >= 0) node.Red = red;
        if (green >= 0) node.Green = green;
        if (blue >= 0) node.Blue = blue;
        node.Kind = 0;
        // The reset left both axis scales at 0, so they have to be set to 1.
        node.XScale = 1.0F;
        node.YScale = 1.0F;
        node.XScaleDir = 0.0F;
        node.YScaleDir = 0.0F;
    }
    return true;
}

}  // namespace pyl
