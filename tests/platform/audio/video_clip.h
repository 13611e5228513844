// Test fixture: writes a tiny video clip with FFmpeg at test time (MPEG-4 pictures in AVI, with an optional
// 16-bit PCM sound track), so no binary clip is kept in the repository. Each picture is one flat colour.
// The sound rate a written clip declares can be rewritten in place, as a damaged or hostile file would.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
}

namespace video_test {

// The speaker layout of `channels` channels: the usual one, or the first positions in order when there is none.
inline void SetSoundLayout(AVChannelLayout& layout, int channels) {
    av_channel_layout_default(&layout, channels);
    if (layout.order != AV_CHANNEL_ORDER_NATIVE) av_channel_layout_from_mask(&layout, (1ULL << channels) - 1);
}

struct ClipSpec {
    int width = 64;
    int height = 48;
    int fps = 25;
    std::vector<std::uint32_t> colors;  // one 0xRRGGBB per picture
    int soundRate = 0;                  // 0: no sound track
    int soundChannels = 1;              // above eight: the first speaker positions in order
    float soundLevel = 0.25F;           // constant sample value of the sound, as long as the pictures last
};

// Writes the clip to `path`; false (with a test failure) when the libraries refuse.
inline bool WriteClip(const std::string& path, const ClipSpec& spec) {
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "avi", path.c_str()) < 0) {
        ADD_FAILURE() << "no AVI muxer";
        return false;
    }
    bool ok = true;
    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVCodecContext* video = videoCodec != nullptr ? avcodec_alloc_context3(videoCodec) : nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* videoStream = avformat_new_stream(format, nullptr);
    AVStream* soundStream = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* picture = av_frame_alloc();
    AVFrame* samples = av_frame_alloc();
    const auto check = [&](bool good, const char* what) {
        if (!good && ok) ADD_FAILURE() << "writing the clip: " << what;
        ok = ok && good;
        return ok;
    };
    // Sends one frame (null: the end) and writes every packet that comes out.
    const auto encode = [&](AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
        if (!check(avcodec_send_frame(codec, frame) >= 0, "send")) return;
        while (avcodec_receive_packet(codec, packet) == 0) {
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format, packet) >= 0, "write");
        }
    };

    if (check(video != nullptr && videoStream != nullptr && packet && picture && samples, "set-up")) {
        video->width = spec.width;
        video->height = spec.height;
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        video->time_base = AVRational{1, spec.fps};
        video->framerate = AVRational{spec.fps, 1};
        video->gop_size = 4;
        video->bit_rate = 400000;
        if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        check(avcodec_open2(video, videoCodec, nullptr) >= 0, "video encoder");
        check(avcodec_parameters_from_context(videoStream->codecpar, video) >= 0, "video parameters");
        videoStream->time_base = video->time_base;
    }
    if (ok && spec.soundRate > 0) {
        const AVCodec* soundCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        sound = soundCodec != nullptr ? avcodec_alloc_context3(soundCodec) : nullptr;
        soundStream = avformat_new_stream(format, nullptr);
        if (check(sound != nullptr && soundStream != nullptr, "sound set-up")) {
            sound->sample_fmt = AV_SAMPLE_FMT_S16;
            sound->sample_rate = spec.soundRate;
            SetSoundLayout(sound->ch_layout, spec.soundChannels);
            sound->time_base = AVRational{1, spec.soundRate};
            check(avcodec_open2(sound, soundCodec, nullptr) >= 0, "sound encoder");
            check(avcodec_parameters_from_context(soundStream->codecpar, sound) >= 0, "sound parameters");
            soundStream->time_base = sound->time_base;
        }
    }
    if (ok && check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0, "open") &&
        check(avformat_write_header(format, nullptr) >= 0, "header")) {
        picture->format = AV_PIX_FMT_YUV420P;
        picture->width = spec.width;
        picture->height = spec.height;
        check(av_frame_get_buffer(picture, 0) >= 0, "picture buffer");
        for (std::size_t i = 0; ok && i < spec.colors.size(); ++i) {
            check(av_frame_make_writable(picture) >= 0, "writable");
            const std::uint32_t rgb = spec.colors[i];
            const double r = (rgb >> 16) & 0xFF;
            const double g = (rgb >> 8) & 0xFF;
            const double b = rgb & 0xFF;
            const auto y = static_cast<std::uint8_t>(16 + 0.257 * r + 0.504 * g + 0.098 * b + 0.5);
            const auto u = static_cast<std::uint8_t>(128 - 0.148 * r - 0.291 * g + 0.439 * b + 0.5);
            const auto v = static_cast<std::uint8_t>(128 + 0.439 * r - 0.368 * g - 0.071 * b + 0.5);
            for (int row = 0; row < spec.height; ++row) {
                std::fill_n(picture->data[0] + row * picture->linesize[0], spec.width, y);
            }
            for (int row = 0; row < (spec.height + 1) / 2; ++row) {
                std::fill_n(picture->data[1] + row * picture->linesize[1], (spec.width + 1) / 2, u);
                std::fill_n(picture->data[2] + row * picture->linesize[2], (spec.width + 1) / 2, v);
            }
            picture->pts = static_cast<std::int64_t>(i);
            encode(video, videoStream, picture);
        }
        if (ok) encode(video, videoStream, nullptr);
        if (ok && sound != nullptr) {
            const int total = static_cast<int>(spec.colors.size()) * spec.soundRate / spec.fps;
            const int chunk = 1024;
            for (int done = 0; ok && done < total; done += chunk) {
                av_frame_unref(samples);
                samples->format = AV_SAMPLE_FMT_S16;
                samples->sample_rate = spec.soundRate;
                SetSoundLayout(samples->ch_layout, spec.soundChannels);
                samples->nb_samples = std::min(chunk, total - done);
                if (!check(av_frame_get_buffer(samples, 0) >= 0, "sound buffer")) break;
                auto* data = reinterpret_cast<std::int16_t*>(samples->data[0]);
                std::fill_n(data, samples->nb_samples * spec.soundChannels,
                            static_cast<std::int16_t>(spec.soundLevel * 32767.0F));
                samples->pts = done;
                encode(sound, soundStream, samples);
            }
            if (ok) encode(sound, soundStream, nullptr);
        }
        check(av_write_trailer(format) >= 0, "trailer");
    }
    if (format->pb != nullptr) avio_closep(&format->pb);
    av_frame_free(&samples);
    av_frame_free(&picture);
    av_packet_free(&packet);
    avcodec_free_context(&sound);
    avcodec_free_context(&video);
    avformat_free_context(format);
    return ok;
}

// Rewrites the sample rate that the sound stream's format chunk (the "strf" after the "auds" stream header)
// of an AVI clip declares, and the byte rate that follows from it. False (with a test failure) when the
// clip has no sound stream.
inline bool PatchSoundRate(std::vector<unsigned char>& avi, std::uint32_t rate) {
    const auto find = [&](const char* tag, std::size_t from) {
        const auto at = std::search(avi.begin() + static_cast<std::ptrdiff_t>(from), avi.end(), tag, tag + 4);
        return static_cast<std::size_t>(at - avi.begin());
    };
    const std::size_t header = find("auds", 0);
    const std::size_t format = header < avi.size() ? find("strf", header) : avi.size();
    // The chunk's tag and size, then the wave format: tag, channels, rate, byte rate, block size, bits.
    if (format + 8 + 16 > avi.size()) {
        ADD_FAILURE() << "the clip has no sound format chunk";
        return false;
    }
    const auto put = [&](std::size_t at, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i) avi[at + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    const std::size_t wave = format + 8;
    const std::uint32_t blockAlign = avi[wave + 12] | (avi[wave + 13] << 8);
    put(wave + 4, rate);
    put(wave + 8, rate * blockAlign);
    return true;
}

}  // namespace video_test
