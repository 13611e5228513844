// Video sources: a file's pictures decoded one at a time in display order and scaled to the size the
// caller asks, and its sound track decoded whole for the mixer. The FFmpeg source reads any container and
// codec the libraries know, found by content; a damaged or unsupported file gives a failure, never a crash
// or a hang (every decode step runs under a time limit and a limit on input read without a picture).
// Tests put a scripted source in place of the files with ScopedVideoOpener.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pylplatform/audio/audio_result.h"
#include "pylplatform/audio/wav_reader.h"
#include "pylplatform/export.h"

namespace plat {

// Result number of NextFrame after the last picture (the classic "success, but nothing more").
inline constexpr std::int32_t kVideoEnd = 1;
// Largest picture side taken from a file and largest side a picture is scaled to.
inline constexpr int kVideoMaxSide = 8192;

// One picture: due `time` seconds after the start, shown for `duration` seconds, as width x height ARGB
// pixels (0xAARRGGBB, alpha 255) in packed rows.
struct PLAT_API VideoFrame {
    double time = 0.0;
    double duration = 0.0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

class PLAT_API VideoSource {
public:
    virtual ~VideoSource() = default;

    // The picture's own size in pixels (1 to kVideoMaxSide each).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The whole sound track as PCM (16-bit, one or two channels); no samples when the file has no sound, or
    // sound that cannot be decoded or whose rate (8 kHz to 384 kHz) or channels (one to eight) no real file has.
    virtual const WaveData& Sound() const = 0;
    // The next picture scaled to `width` x `height` (1 to kVideoMaxSide each): kAudioOk with the frame,
    // kVideoEnd after the last picture, a failure when the stream cannot be decoded further.
    [[nodiscard]] virtual AudioResult NextFrame(int width, int height, VideoFrame& frame) = 0;
    // Back to the first picture.
    [[nodiscard]] virtual AudioResult Rewind() = 0;
};

// Opens a video file with FFmpeg. The file is checked as far as its first picture: a file without a
// picture that decodes fails here. A missing file gives kAudioFileNotFound.
[[nodiscard]] PLAT_API AudioResult OpenVideoFile(const std::string& path, std::unique_ptr<VideoSource>& source);
// The same on a file's bytes held in memory (the source keeps its own copy).
[[nodiscard]] PLAT_API AudioResult OpenVideoBytes(std::span<const std::uint8_t> bytes,
                                                  std::unique_ptr<VideoSource>& source);

using VideoOpener = std::function<AudioResult(const std::string& path, std::unique_ptr<VideoSource>& source)>;

// The opener the engine plays videos through: the newest ScopedVideoOpener alive, else OpenVideoFile.
[[nodiscard]] PLAT_API AudioResult OpenVideo(const std::string& path, std::unique_ptr<VideoSource>& source);

// While it lives, OpenVideo opens through `opener` (for tests; the process's one program thread only).
class PLAT_API ScopedVideoOpener {
public:
    explicit ScopedVideoOpener(VideoOpener opener);
    ~ScopedVideoOpener();
    ScopedVideoOpener(const ScopedVideoOpener&) = delete;
    ScopedVideoOpener& operator=(const ScopedVideoOpener&) = delete;

private:
    friend AudioResult OpenVideo(const std::string& path, std::unique_ptr<VideoSource>& source);
    VideoOpener opener_;
    ScopedVideoOpener* previous_;
};

}  // namespace plat
