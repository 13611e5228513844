// Fuzz target of the video source: any bytes either open as a video or are refused. What opens gives a
// few pictures at a small size, its sound track is checked for a consistent format, and one rewind is
// decoded again. The work per input stays small: a handful of pictures scaled to 16 x 12 pixels, and no
// single block FFmpeg allocates larger than 1 MB. The seeds are small clips with and without sound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "pylplatform/audio/video_source.h"

extern "C" {
#include <libavutil/mem.h>
}

namespace {

constexpr int kPictures = 4;
// The largest single block FFmpeg may allocate while fuzzing. A picture is decoded at the size its header
// declares (up to kVideoMaxSide a side) before it is scaled down; a mutated header asking for thousands of
// pixels a side would make one input cost megabytes and tens of milliseconds. The seeds' pictures need a
// few kilobytes; what needs more is refused as the out-of-memory case it becomes.
constexpr std::size_t kMaxAllocation = 1 << 20;

void DecodeSome(plat::VideoSource& source, int count) {
    plat::VideoFrame frame;
    double last = 0.0;
    for (int i = 0; i < count; ++i) {
        const plat::AudioResult result = source.NextFrame(16, 12, frame);
        if (result.number != plat::kAudioOk) return;
        if (frame.width != 16 || frame.height != 12 || frame.pixels.size() != 16U * 12U) std::abort();
        if (!(frame.time >= last) || !(frame.duration > 0.0)) std::abort();
        last = frame.time;
    }
}

}  // namespace

// The decoders allocate and free a few hundred kilobytes of contexts for every input; with the address
// sanitizer's default quarantine (256 MB of freed blocks held back) nearly every block is fresh memory
// to fault in and clear. A smaller quarantine still spans many inputs' worth of freed blocks.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    av_max_alloc(kMaxAllocation);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<plat::VideoSource> source;
    if (!plat::OpenVideoBytes(std::span<const std::uint8_t>(data, size), source).Ok()) return 0;
    if (source->Width() < 1 || source->Width() > plat::kVideoMaxSide || source->Height() < 1 ||
        source->Height() > plat::kVideoMaxSide) {
        std::abort();
    }
    const plat::WaveData& sound = source->Sound();
    if (!sound.samples.empty() &&
        (sound.format.bitsPerSample != 16 || sound.format.channels < 1 || sound.format.channels > 2 ||
         sound.format.blockAlign != 2 * sound.format.channels || sound.samples.size() % sound.format.blockAlign != 0)) {
        std::abort();
    }
    DecodeSome(*source, kPictures);
    if (source->Rewind().Ok()) DecodeSome(*source, 1);
    return 0;
}
