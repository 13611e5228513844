// The FFmpeg video source: libavformat reads the container from our own input (a file or a block of
// memory; no network or nested files), libavcodec decodes on the calling thread only, libswscale scales
// each picture to ARGB at the asked size and libswresample turns the sound track into 16-bit PCM.
// Every decode step runs under a real-time limit (the demuxer's interrupt callback) and a limit on the
// packets read without a picture, so a damaged file ends in a failure rather than a hang.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "pylplatform/audio/video_source.h"
#include "pylplatform/system/files.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// Real time one step (opening, one picture, one sound packet) may take before it counts as stuck.
constexpr auto kStepTimeLimit = std::chrono::seconds(5);
// Packets a picture may take; a stream that gives none in this many is treated as undecodable.
constexpr int kMaxPacketsPerPicture = 2048;
// A timestamp jump further than this is taken as damage: the picture follows its predecessor instead.
constexpr double kMaxPictureGap = 5.0;
constexpr double kDefaultPictureStep = 1.0 / 25.0;
constexpr int kIoBufferBytes = 32 * 1024;
// Sound tracks of real files: 8 kHz to 384 kHz, one to eight channels. Anything else is refused before a
// decoder or resampler is set up for it (a resampler for an absurd rate alone would take gigabytes).
constexpr int kMinSoundRate = 8000;
constexpr int kMaxSoundRate = 384000;
constexpr int kMaxSoundChannels = 8;
// Sound faster than this is resampled to the fallback rate.
constexpr int kMaxKeptSoundRate = 96000;
constexpr int kFallbackSoundRate = 48000;
// ARGB in a uint32_t is B, G, R, A in memory on a little-endian machine.
constexpr AVPixelFormat kArgbFormat = std::endian::native == std::endian::little ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB;

void QuietLibraries() {
    // The libraries report what they find wrong in a file on standard error; a refused file leaves no trace.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

AudioResult Unplayable(const std::string& why) {
    return AudioResult::Failure(kAudioUnsupportedStream, "The video cannot be played: " + why);
}

// The bytes the demuxer reads.
class Input {
public:
    virtual ~Input() = default;
    virtual int Read(std::uint8_t* buffer, int size) = 0;
    virtual std::int64_t Seek(std::int64_t offset, int whence) = 0;
};

class MemoryInput final : public Input {
public:
    explicit MemoryInput(std::shared_ptr<const std::vector<std::uint8_t>> bytes) : bytes_(std::move(bytes)) {}
    int Read(std::uint8_t* buffer, int size) override {
        const std::size_t left = bytes_->size() - position_;
        const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(size, 0)));
        if (count == 0) return AVERROR_EOF;
        std::memcpy(buffer, bytes_->data() + position_, count);
        position_ += count;
        return static_cast<int>(count);
    }
    std::int64_t Seek(std::int64_t offset, int whence) override {
        const auto size = static_cast<std::int64_t>(bytes_->size());
        if ((whence & AVSEEK_SIZE) != 0) return size;
        std::int64_t target = offset;
        if ((whence & 3) == SEEK_CUR) target += static_cast<std::int64_t>(position_);
        if ((whence & 3) == SEEK_END) target += size;
        if (target < 0 || target > size) return AVERROR(EINVAL);
        position_ = static_cast<std::size_t>(target);
        return target;
    }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::size_t position_ = 0;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

class FileInput final : public Input {
public:
    explicit FileInput(std::unique_ptr<std::FILE, FileCloser> file) : file_(std::move(file)) {}
    int Read(std::uint8_t* buffer, int size) override {
        const std::size_t count = std::fread(buffer, 1, static_cast<std::size_t>(std::max(size, 0)), file_.get());
        if (count == 0) return std::ferror(file_.get()) != 0 ? AVERROR(EIO) : AVERROR_EOF;
        return static_cast<int>(count);
    }
    std::int64_t Seek(std::int64_t offset, int whence) override {
        if ((whence & AVSEEK_SIZE) != 0) {
            const long here = std::ftell(file_.get());
            if (here < 0 || std::fseek(file_.get(), 0, SEEK_END) != 0) return AVERROR(EIO);
            const long size = std::ftell(file_.get());
            std::fseek(file_.get(), here, SEEK_SET);
            return size;
        }
        if (std::fseek(file_.get(), static_cast<long>(offset), whence & 3) != 0) return AVERROR(EINVAL);
        return std::ftell(file_.get());
    }

private:
    std::unique_ptr<std::FILE, FileCloser> file_;
};

// Makes a fresh input at the start of the bytes; null when the file cannot be opened any more.
using InputFactory = std::function<std::unique_ptr<Input>()>;

int ReadInput(void* opaque, std::uint8_t* buffer, int size) {
    return static_cast<Input*>(opaque)->Read(buffer, size);
}
std::int64_t SeekInput(void* opaque, std::int64_t offset, int whence) {
    return static_cast<Input*>(opaque)->Seek(offset, whence);
}
// Containers that point at other files or addresses (playlists, references) are not followed.
int RefuseNestedOpen(AVFormatContext* /*format*/, AVIOContext** /*io*/, const char* /*url*/, int /*flags*/,
                     AVDictionary** /*options*/) {
    return AVERROR(EPERM);
}

struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct CodecFree {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct ScalerFree {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct ResamplerFree {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFree>;

// One opened container on one input, with the deadline its interrupt callback enforces.
class Demuxer {
public:
    Demuxer() = default;
    Demuxer(const Demuxer&) = delete;
    Demuxer& operator=(const Demuxer&) = delete;
    ~Demuxer() {
        avformat_close_input(&format_);
        if (io_ != nullptr) av_freep(&io_->buffer);
        avio_context_free(&io_);
    }

    AudioResult Open(const InputFactory& factory) {
        input_ = factory();
        if (!input_) return AudioResult::Failure(kAudioFileNotFound, "The file was not found.");
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
        if (buffer == nullptr) return AudioResult::Failure(kAudioOutOfMemory, "Out of memory.");
        io_ = avio_alloc_context(buffer, kIoBufferBytes, 0, input_.get(), &ReadInput, nullptr, &SeekInput);
        if (io_ == nullptr) {
            av_free(buffer);
            return AudioResult::Failure(kAudioOutOfMemory, "Out of memory.");
        }
        format_ = avformat_alloc_context();
        if (format_ == nullptr) return AudioResult::Failure(kAudioOutOfMemory, "Out of memory.");
        format_->pb = io_;
        format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        format_->interrupt_callback.callback = &Demuxer::Interrupted;
        format_->interrupt_callback.opaque = this;
        format_->io_open = &RefuseNestedOpen;
        StartStep();
        // On failure avformat_open_input frees the context and clears the pointer.
        if (avformat_open_input(&format_, nullptr, nullptr, nullptr) < 0) return Unplayable("unknown format.");
        StartStep();
        if (avformat_find_stream_info(format_, nullptr) < 0) return Unplayable("no readable stream.");
        return AudioResult::Success();
    }

    void StartStep() { deadline_ = Clock::now() + kStepTimeLimit; }
    bool Expired() const { return Clock::now() > deadline_; }
    AVFormatContext* Format() const { return format_; }

private:
    static int Interrupted(void* opaque) { return static_cast<const Demuxer*>(opaque)->Expired() ? 1 : 0; }

    std::unique_ptr<Input> input_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    Clock::time_point deadline_{};
};

// Opens a decoder for `stream`, single-threaded (the mixer's is the only thread of the system).
AudioResult OpenDecoder(const AVStream& stream, CodecPtr& codec) {
    const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
    if (decoder == nullptr) return Unplayable("no decoder for the stream.");
    codec.reset(avcodec_alloc_context3(decoder));
    if (!codec) return AudioResult::Failure(kAudioOutOfMemory, "Out of memory.");
    if (avcodec_parameters_to_context(codec.get(), stream.codecpar) < 0) return Unplayable("bad stream parameters.");
    codec->thread_count = 1;
    codec->pkt_timebase = stream.time_base;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return Unplayable("the decoder does not start.");
    return AudioResult::Success();
}

bool UsableSide(int side) {
    return side >= 1 && side <= kVideoMaxSide;
}

bool UsableSound(int rate, int channels) {
    return rate >= kMinSoundRate && rate <= kMaxSoundRate && channels >= 1 && channels <= kMaxSoundChannels;
}

double SecondsOf(std::int64_t ticks, AVRational base) {
    return static_cast<double>(ticks) * av_q2d(base);
}

// Decodes the whole sound track of the best audio stream into 16-bit PCM (mono stays mono, anything else
// becomes stereo). A file without sound, or with sound that cannot be decoded or whose rate or channel
// count is not one real files use, gives no samples; damage part-way keeps what came before it.
WaveData DecodeSound(const InputFactory& factory) {
    WaveData wave;
    Demuxer demuxer;
    if (!demuxer.Open(factory).Ok()) return wave;
    AVFormatContext* format = demuxer.Format();
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) return wave;
    const AVCodecParameters& declared = *format->streams[index]->codecpar;
    if (!UsableSound(declared.sample_rate, declared.ch_layout.nb_channels)) return wave;
    CodecPtr codec;
    if (!OpenDecoder(*format->streams[index], codec).Ok()) return wave;
    const PacketPtr packet(av_packet_alloc());
    const FramePtr frame(av_frame_alloc());
    if (!packet || !frame) return wave;

    ResamplerPtr resampler;
    int inRate = 0;
    int inFormat = -1;
    int inChannels = 0;
    int outChannels = 0;
    int outRate = 0;
    bool broken = false;
    // Converts `frame` (null: the resampler's remainder) and appends it; false once the track must end here.
    const auto append = [&](const AVFrame* source) {
        const int inSamples = source != nullptr ? source->nb_samples : 0;
        const int room = swr_get_out_samples(resampler.get(), inSamples);
        if (room < 0) return false;
        if (room == 0) return true;
        const std::size_t blockAlign = 2U * static_cast<std::size_t>(outChannels);
        const std::size_t before = wave.samples.size();
        if (before + static_cast<std::size_t>(room) * blockAlign > static_cast<std::size_t>(kWaveMaxFileBytes)) {
            return false;
        }
        wave.samples.resize(before + static_cast<std::size_t>(room) * blockAlign);
        std::uint8_t* out = wave.samples.data() + before;
        const int made = swr_convert(
            resampler.get(), &out, room,
            source != nullptr ? const_cast<const std::uint8_t**>(source->extended_data) : nullptr, inSamples);
        wave.samples.resize(before + static_cast<std::size_t>(std::max(made, 0)) * blockAlign);
        return made >= 0;
    };
    const auto take = [&](const AVFrame* source) {
        const int channels = source->ch_layout.nb_channels;
        // The decoder has the last word on the format: it is checked again before the resampler is set up.
        if (!UsableSound(source->sample_rate, channels) || source->nb_samples < 0) return false;
        if (!resampler) {
            inRate = source->sample_rate;
            inFormat = source->format;
            inChannels = channels;
            outChannels = channels == 1 ? 1 : 2;
            outRate = inRate <= kMaxKeptSoundRate ? inRate : kFallbackSoundRate;
            AVChannelLayout outLayout{};
            av_channel_layout_default(&outLayout, outChannels);
            SwrContext* made = nullptr;
            const int set = swr_alloc_set_opts2(&made, &outLayout, AV_SAMPLE_FMT_S16, outRate,
                                                const_cast<AVChannelLayout*>(&source->ch_layout),
                                                static_cast<AVSampleFormat>(source->format), inRate, 0, nullptr);
            resampler.reset(made);
            if (set < 0 || !resampler || swr_init(resampler.get()) < 0) return false;
        } else if (source->sample_rate != inRate || source->format != inFormat || channels != inChannels) {
            return false;  // a change of format part-way: the track ends where it changed
        }
        return append(source);
    };
    const auto drain = [&] {
        while (!broken && avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            broken = !take(frame.get());
            av_frame_unref(frame.get());
        }
    };

    while (!broken) {
        demuxer.StartStep();
        if (av_read_frame(format, packet.get()) < 0) break;
        if (packet->stream_index == index) {
            const int sent = avcodec_send_packet(codec.get(), packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) broken = true;
            drain();
        }
        av_packet_unref(packet.get());
    }
    if (!broken) {
        avcodec_send_packet(codec.get(), nullptr);
        drain();
    }
    if (resampler) append(nullptr);
    if (outChannels == 0 || wave.samples.empty()) return {};
    wave.format.formatTag = 1;
    wave.format.channels = static_cast<std::uint16_t>(outChannels);
    wave.format.samplesPerSec = static_cast<std::uint32_t>(outRate);
    wave.format.blockAlign = static_cast<std::uint16_t>(2 * outChannels);
    wave.format.avgBytesPerSec = static_cast<std::uint32_t>(outRate * 2 * outChannels);
    wave.format.bitsPerSample = 16;
    return wave;
}

class FfmpegVideoSource final : public VideoSource {
public:
    explicit FfmpegVideoSource(InputFactory factory) : factory_(std::move(factory)) {}

    AudioResult Open() {
        AudioResult opened = OpenPictures();
        if (!opened.Ok()) return opened;
        sound_ = DecodeSound(factory_);
        return AudioResult::Success();
    }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    const WaveData& Sound() const override { return sound_; }

    AudioResult NextFrame(int width, int height, VideoFrame& frame) override {
        if (!UsableSide(width) || !UsableSide(height)) {
            return AudioResult::Failure(kAudioInvalidParam, "The picture size is out of range.");
        }
        if (!demuxer_) return AudioResult::Failure(kAudioFail, "The video is not open.");
        if (!pending_) {
            const AudioResult decoded = DecodePicture();
            if (decoded.number != kAudioOk) return decoded;
        }
        pending_ = false;
        return Convert(width, height, frame);
    }

    AudioResult Rewind() override { return OpenPictures(); }

private:
    // A fresh demuxer and decoder at the start, with the first picture decoded and held.
    AudioResult OpenPictures() {
        codec_.reset();
        demuxer_ = std::make_unique<Demuxer>();
        pending_ = false;
        draining_ = false;
        lastTime_ = -1.0;
        AudioResult result = demuxer_->Open(factory_);
        if (result.Ok()) result = OpenStream();
        if (result.Ok()) {
            result = DecodePicture();
            if (result.number == kVideoEnd) result = Unplayable("the stream holds no picture.");
        }
        if (!result.Ok()) {
            codec_.reset();
            demuxer_.reset();
            return result;
        }
        pending_ = true;
        return result;
    }

    AudioResult OpenStream() {
        AVFormatContext* format = demuxer_->Format();
        stream_ = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream_ < 0) return Unplayable("no video stream.");
        const AVStream& stream = *format->streams[stream_];
        if (!UsableSide(stream.codecpar->width) || !UsableSide(stream.codecpar->height)) {
            return Unplayable("unusable picture size.");
        }
        width_ = stream.codecpar->width;
        height_ = stream.codecpar->height;
        timeBase_ = stream.time_base;
        if (timeBase_.num <= 0 || timeBase_.den <= 0) timeBase_ = AVRational{1, AV_TIME_BASE};
        startTicks_ = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
        const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
        const double step = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0.0;
        step_ = step > 0.0 && step <= kMaxPictureGap ? step : kDefaultPictureStep;
        if (!frame_) frame_.reset(av_frame_alloc());
        if (!packet_) packet_.reset(av_packet_alloc());
        if (!frame_ || !packet_) return AudioResult::Failure(kAudioOutOfMemory, "Out of memory.");
        return OpenDecoder(stream, codec_);
    }

    // Decodes the next picture into frame_: kAudioOk, kVideoEnd, or a failure.
    AudioResult DecodePicture() {
        AVFormatContext* format = demuxer_->Format();
        demuxer_->StartStep();
        av_frame_unref(frame_.get());
        for (int packets = 0;;) {
            const int received = avcodec_receive_frame(codec_.get(), frame_.get());
            if (received == 0) {
                if (!UsableSide(frame_->width) || !UsableSide(frame_->height) || frame_->format < 0) {
                    return Unplayable("damaged picture.");
                }
                StampFrame();
                return AudioResult::Success();
            }
            if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && draining_)) {
                return AudioResult{kVideoEnd, {}};
            }
            if (received != AVERROR(EAGAIN)) return Unplayable("the picture cannot be decoded.");
            if (demuxer_->Expired() || ++packets > kMaxPacketsPerPicture)
                return Unplayable("decoding makes no progress.");
            if (av_read_frame(format, packet_.get()) < 0) {
                // The end of the input, or damage that ends it: what the decoder holds still comes out.
                avcodec_send_packet(codec_.get(), nullptr);
                draining_ = true;
                continue;
            }
            if (packet_->stream_index == stream_) {
                // A damaged packet is skipped; the decoder picks up at the next one it can use.
                avcodec_send_packet(codec_.get(), packet_.get());
            }
            av_packet_unref(packet_.get());
        }
    }

    // The picture's time: its own timestamp when it has a sane one, else one step after the last picture.
    void StampFrame() {
        const std::int64_t stamp = frame_->best_effort_timestamp;
        double time = lastTime_ < 0.0 ? 0.0 : lastTime_ + step_;
        if (stamp != AV_NOPTS_VALUE) {
            const double stamped = SecondsOf(stamp - startTicks_, timeBase_);
            const double floor = std::max(lastTime_, 0.0);
            if (std::isfinite(stamped) && stamped >= floor && stamped <= floor + kMaxPictureGap) time = stamped;
        }
        const double length = SecondsOf(frame_->pkt_duration, timeBase_);
        duration_ = std::isfinite(length) && length > 0.0 && length <= kMaxPictureGap ? length : step_;
        lastTime_ = time;
    }

    AudioResult Convert(int width, int height, VideoFrame& out) {
        scaler_.reset(sws_getCachedContext(scaler_.release(), frame_->width, frame_->height,
                                           static_cast<AVPixelFormat>(frame_->format), width, height, kArgbFormat,
                                           SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler_) return Unplayable("the picture cannot be scaled.");
        out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(out.pixels.data()), nullptr, nullptr, nullptr};
        const int strides[4] = {width * 4, 0, 0, 0};
        if (sws_scale(scaler_.get(), frame_->data, frame_->linesize, 0, frame_->height, planes, strides) <= 0) {
            return Unplayable("the picture cannot be scaled.");
        }
        for (std::uint32_t& pixel : out.pixels) pixel |= 0xFF000000U;
        out.width = width;
        out.height = height;
        out.time = lastTime_;
        out.duration = duration_;
        return AudioResult::Success();
    }

    InputFactory factory_;
    std::unique_ptr<Demuxer> demuxer_;
    CodecPtr codec_;
    FramePtr frame_;
    PacketPtr packet_;
    std::unique_ptr<SwsContext, ScalerFree> scaler_;
    int stream_ = -1;
    int width_ = 0;
    int height_ = 0;
    AVRational timeBase_{1, AV_TIME_BASE};
    std::int64_t startTicks_ = 0;
    double step_ = kDefaultPictureStep;
    double lastTime_ = -1.0;
    double duration_ = kDefaultPictureStep;
    bool pending_ = false;  // frame_ holds a picture not handed out yet
    bool draining_ = false;
    WaveData sound_;
};

AudioResult OpenWith(InputFactory factory, std::unique_ptr<VideoSource>& source) {
    QuietLibraries();
    auto video = std::make_unique<FfmpegVideoSource>(std::move(factory));
    AudioResult opened = video->Open();
    if (!opened.Ok()) return opened;
    source = std::move(video);
    return opened;
}

ScopedVideoOpener* activeOpener = nullptr;

}  // namespace

AudioResult OpenVideoFile(const std::string& path, std::unique_ptr<VideoSource>& source) {
    if (!IsRegularFile(path)) return AudioResult::Failure(kAudioFileNotFound, "The file was not found.");
    const std::string native = NativePath(path);
    return OpenWith(
        [native]() -> std::unique_ptr<Input> {
            // Closed on exec ("e"): a program started while the video plays does not inherit the file.
            std::unique_ptr<std::FILE, FileCloser> file(std::fopen(native.c_str(), "rbe"));
            if (!file) return nullptr;
            return std::make_unique<FileInput>(std::move(file));
        },
        source);
}

AudioResult OpenVideoBytes(std::span<const std::uint8_t> bytes, std::unique_ptr<VideoSource>& source) {
    auto copy = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    return OpenWith([copy]() -> std::unique_ptr<Input> { return std::make_unique<MemoryInput>(copy); }, source);
}

AudioResult OpenVideo(const std::string& path, std::unique_ptr<VideoSource>& source) {
    if (activeOpener != nullptr) return activeOpener->opener_(path, source);
    return OpenVideoFile(path, source);
}

ScopedVideoOpener::ScopedVideoOpener(VideoOpener opener) : opener_(std::move(opener)), previous_(activeOpener) {
    activeOpener = this;
}

ScopedVideoOpener::~ScopedVideoOpener() {
    activeOpener = previous_;
}

}  // namespace plat
