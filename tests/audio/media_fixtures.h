// Compressed fixtures made by the tests through FFmpeg's libraries: an MP3 tone (encoded by
// libmp3lame) and a short movie with pictures and sound.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <string>

namespace qnb::test {

// Encoder + stream of an output file.
struct OutputStream {
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    int64_t next_pts = 0;
};

inline bool drain_encoder(AVFormatContext* out, OutputStream& os, AVFrame* frame) {
    if (avcodec_send_frame(os.codec, frame) < 0) return false;
    AVPacket* packet = av_packet_alloc();
    while (avcodec_receive_packet(os.codec, packet) == 0) {
        av_packet_rescale_ts(packet, os.codec->time_base, os.stream->time_base);
        packet->stream_index = os.stream->index;
        av_interleaved_write_frame(out, packet);
    }
    av_packet_free(&packet);
    return true;
}

inline bool add_audio_stream(AVFormatContext* out, OutputStream& os, AVCodecID id, int rate) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (codec == nullptr) return false;
    os.stream = avformat_new_stream(out, nullptr);
    os.codec = avcodec_alloc_context3(codec);
    os.codec->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    os.codec->sample_rate = rate;
    os.codec->bit_rate = 128000;
    av_channel_layout_default(&os.codec->ch_layout, 2);
    os.codec->time_base = AVRational{1, rate};
    if (out->oformat->flags & AVFMT_GLOBALHEADER) os.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(os.codec, codec, nullptr) < 0) return false;
    avcodec_parameters_from_context(os.stream->codecpar, os.codec);
    os.stream->time_base = os.codec->time_base;
    os.frame = av_frame_alloc();
    os.frame->format = os.codec->sample_fmt;
    av_channel_layout_copy(&os.frame->ch_layout, &os.codec->ch_layout);
    os.frame->sample_rate = rate;
    os.frame->nb_samples = os.codec->frame_size > 0 ? os.codec->frame_size : 1024;
    return av_frame_get_buffer(os.frame, 0) == 0;
}

// Writes the next audio frame of a sine tone (amplitude 0..1); false once `seconds` is done.
inline bool write_tone_frame(AVFormatContext* out, OutputStream& os, double seconds, double hz,
                             double amplitude) {
    int rate = os.codec->sample_rate;
    if (os.next_pts >= int64_t(seconds * rate)) return false;
    av_frame_make_writable(os.frame);
    int n = os.frame->nb_samples;
    for (int i = 0; i < n; ++i) {
        double v = amplitude * std::sin(2.0 * M_PI * hz * double(os.next_pts + i) / rate);
        for (int c = 0; c < 2; ++c) {
            switch (os.codec->sample_fmt) {
                case AV_SAMPLE_FMT_S16P: reinterpret_cast<int16_t*>(os.frame->data[c])[i] = int16_t(v * 32767); break;
                case AV_SAMPLE_FMT_S32P: reinterpret_cast<int32_t*>(os.frame->data[c])[i] = int32_t(v * 2147483647.0); break;
                case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(os.frame->data[c])[i] = float(v); break;
                case AV_SAMPLE_FMT_S16: reinterpret_cast<int16_t*>(os.frame->data[0])[2 * i + c] = int16_t(v * 32767); break;
                case AV_SAMPLE_FMT_FLT: reinterpret_cast<float*>(os.frame->data[0])[2 * i + c] = float(v); break;
                default: break;
            }
        }
    }
    os.frame->pts = os.next_pts;
    os.next_pts += n;
    return drain_encoder(out, os, os.frame);
}

inline void free_stream(OutputStream& os) {
    av_frame_free(&os.frame);
    avcodec_free_context(&os.codec);
}

// An MP3 file (libmp3lame through libavcodec) of a stereo sine tone.
inline bool write_mp3_tone(const std::string& path, double seconds, double hz = 440.0,
                           double amplitude = 0.5, int rate = 44100) {
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "mp3", path.c_str()) < 0) return false;
    OutputStream audio;
    bool ok = add_audio_stream(out, audio, AV_CODEC_ID_MP3, rate) &&
              avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
              avformat_write_header(out, nullptr) >= 0;
    if (ok) {
        while (write_tone_frame(out, audio, seconds, hz, amplitude)) {
        }
        drain_encoder(out, audio, nullptr);
        av_write_trailer(out);
        avio_closep(&out->pb);
    }
    free_stream(audio);
    avformat_free_context(out);
    return ok;
}

}  // namespace qnb::test
