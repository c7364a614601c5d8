// Compressed fixtures made by the tests through FFmpeg's libraries: an MP3 tone (encoded by
// libmp3lame) and a short movie with pictures and sound.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace qnb::test {

// Encoder + stream of an output file.
struct OutputStream {
    // Filled in by avformat_new_stream and owned by the format context, so free_stream leaves it
    // alone and avformat_free_context releases it.
    AVStream* stream = nullptr;
    // Encoder context; frame pts are counted in its time_base, and drain_encoder rescales packets
    // into the stream's time_base.
    AVCodecContext* codec = nullptr;
    // Reusable buffer that write_tone_frame refills on each call; the video stream in write_movie
    // never allocates it and passes its own picture instead.
    AVFrame* frame = nullptr;
    // Audio position in samples; write_tone_frame compares it with seconds times rate to tell when
    // the tone is complete.
    int64_t next_pts = 0;
};

// Sends one frame, or nullptr to put the encoder into draining mode, then writes every packet it
// has ready; returns false only when the encoder refuses the frame.
inline bool drain_encoder(AVFormatContext* out, OutputStream& os, AVFrame* frame) {
    if (avcodec_send_frame(os.codec, frame) < 0) return false;
    AVPacket* packet = av_packet_alloc();
    while (avcodec_receive_packet(os.codec, packet) == 0) {
        // avformat_write_header may change the stream's time base, so packet timestamps are moved
        // from the codec's units into the stream's.
        av_packet_rescale_ts(packet, os.codec->time_base, os.stream->time_base);
        packet->stream_index = os.stream->index;
        av_interleaved_write_frame(out, packet);
    }
    av_packet_free(&packet);
    return true;
}

// Sets up a stereo encoder at `rate`; on any failure it returns false with whatever was allocated
// left in os for free_stream to release.
inline bool add_audio_stream(AVFormatContext* out, OutputStream& os, AVCodecID id, int rate) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (codec == nullptr) return false;
    os.stream = avformat_new_stream(out, nullptr);
    os.codec = avcodec_alloc_context3(codec);
    // Takes the encoder's first listed format, so the switch in write_tone_frame must cover it;
    // other formats get no samples written.
    os.codec->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    os.codec->sample_rate = rate;
    os.codec->bit_rate = 128000;
    av_channel_layout_default(&os.codec->ch_layout, 2);
    os.codec->time_base = AVRational{1, rate};
    // Containers that want global headers need the codec's extradata in the stream parameters, and
    // the flag only counts if set before avcodec_open2.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) os.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(os.codec, codec, nullptr) < 0) return false;
    avcodec_parameters_from_context(os.stream->codecpar, os.codec);
    os.stream->time_base = os.codec->time_base;
    os.frame = av_frame_alloc();
    os.frame->format = os.codec->sample_fmt;
    av_channel_layout_copy(&os.frame->ch_layout, &os.codec->ch_layout);
    os.frame->sample_rate = rate;
    // Encoders that accept any frame length, such as PCM, report frame_size 0; 1024 samples are
    // used then, and write_movie rebuilds this frame in that case.
    os.frame->nb_samples = os.codec->frame_size > 0 ? os.codec->frame_size : 1024;
    return av_frame_get_buffer(os.frame, 0) == 0;
}

// Writes the next audio frame of a sine tone (amplitude 0..1); false once `seconds` is done.
inline bool write_tone_frame(AVFormatContext* out, OutputStream& os, double seconds, double hz,
                             double amplitude) {
    int rate = os.codec->sample_rate;
    // For example 0.2 s at 44100 Hz stops once next_pts reaches 8820; the last frame is always a
    // whole nb_samples, so it may run a little past.
    if (os.next_pts >= int64_t(seconds * rate)) return false;
    // The encoder may still reference the previous buffer; making the frame writable gives a
    // private copy before it is overwritten.
    av_frame_make_writable(os.frame);
    int n = os.frame->nb_samples;
    for (int i = 0; i < n; ++i) {
        // Phase comes from the absolute sample index, so the sine stays continuous across frame
        // boundaries.
        double v = amplitude * std::sin(2.0 * std::numbers::pi * hz * double(os.next_pts + i) / rate);
        for (int c = 0; c < 2; ++c) {
            switch (os.codec->sample_fmt) {
                // Planar formats keep one array per channel in data[c]; packed formats interleave
                // left and right in data[0], hence index 2*i+c.
                case AV_SAMPLE_FMT_S16P: reinterpret_cast<int16_t*>(os.frame->data[c])[i] = int16_t(v * 32767); break;
                case AV_SAMPLE_FMT_S32P: reinterpret_cast<int32_t*>(os.frame->data[c])[i] = int32_t(v * 2147483647.0); break;
                case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(os.frame->data[c])[i] = float(v); break;
                case AV_SAMPLE_FMT_S16: reinterpret_cast<int16_t*>(os.frame->data[0])[2 * i + c] = int16_t(v * 32767); break;
                case AV_SAMPLE_FMT_FLT: reinterpret_cast<float*>(os.frame->data[0])[2 * i + c] = float(v); break;
                default: break;
            }
        }
    }
    // pts counts samples, matching the codec time_base of 1/rate.
    os.frame->pts = os.next_pts;
    os.next_pts += n;
    return drain_encoder(out, os, os.frame);
}

// Both calls accept null and reset the pointers, so this also runs after a setup that stopped part
// way.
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
    // Short-circuit order: the file is opened and the header written only after the encoder is
    // ready; when ok is false nothing is encoded but everything is still freed.
    bool ok = add_audio_stream(out, audio, AV_CODEC_ID_MP3, rate) &&
              avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
              avformat_write_header(out, nullptr) >= 0;
    if (ok) {
        while (write_tone_frame(out, audio, seconds, hz, amplitude)) {
        }
        // A null frame flushes the encoder's delayed packets before the trailer is written.
        drain_encoder(out, audio, nullptr);
        av_write_trailer(out);
        avio_closep(&out->pb);
    }
    free_stream(audio);
    avformat_free_context(out);
    return ok;
}

// A movie (AVI: MJPEG pictures of one colour, 16-bit PCM tone) of `seconds` at `fps`.
inline bool write_movie(const std::string& path, double seconds, int width, int height, int fps,
                        uint8_t r, uint8_t g, uint8_t b, double hz = 440.0) {
    av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "avi", path.c_str()) < 0) return false;
    OutputStream video;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    bool ok = codec != nullptr;
    if (ok) {
        video.stream = avformat_new_stream(out, nullptr);
        video.codec = avcodec_alloc_context3(codec);
        video.codec->width = width;
        video.codec->height = height;
        // Full-range YUV 4:2:0, the picture form the MJPEG encoder takes.
        video.codec->pix_fmt = AV_PIX_FMT_YUVJ420P;
        // Video pts counts frames, so picture i is given pts i below.
        video.codec->time_base = AVRational{1, fps};
        video.codec->framerate = AVRational{fps, 1};
        video.codec->bit_rate = 400000;
        ok = avcodec_open2(video.codec, codec, nullptr) >= 0;
        if (ok) {
            avcodec_parameters_from_context(video.stream->codecpar, video.codec);
            video.stream->time_base = video.codec->time_base;
        }
    }
    OutputStream audio;
    ok = ok && add_audio_stream(out, audio, AV_CODEC_ID_PCM_S16LE, 44100);
    // PCM reports frame_size 0, so the frame is rebuilt to carry one video frame's worth of audio:
    // at 25 fps, 44100/25 = 1764 samples.
    if (ok && audio.codec->frame_size == 0) {
        av_frame_free(&audio.frame);
        audio.frame = av_frame_alloc();
        audio.frame->format = audio.codec->sample_fmt;
        av_channel_layout_copy(&audio.frame->ch_layout, &audio.codec->ch_layout);
        audio.frame->sample_rate = 44100;
        audio.frame->nb_samples = 44100 / fps;
        ok = av_frame_get_buffer(audio.frame, 0) == 0;
    }
    ok = ok && avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(out, nullptr) >= 0;
    if (ok) {
        AVFrame* picture = av_frame_alloc();
        picture->format = AV_PIX_FMT_YUVJ420P;
        picture->width = width;
        picture->height = height;
        av_frame_get_buffer(picture, 0);
        std::vector<uint8_t> rgba(size_t(width) * height * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = r;
            rgba[i + 1] = g;
            rgba[i + 2] = b;
            rgba[i + 3] = 255;
        }
        SwsContext* sws = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height,
                                         AV_PIX_FMT_YUVJ420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        const uint8_t* src[1] = {rgba.data()};
        int src_stride[1] = {width * 4};
        // The solid colour is converted to YUV once; the same picture is re-sent for every frame
        // with only its pts changed.
        sws_scale(sws, src, src_stride, 0, height, picture->data, picture->linesize);
        sws_freeContext(sws);
        int frames = int(seconds * fps);
        // One picture then one audio frame per step keeps both streams advancing together for the
        // interleaving muxer.
        for (int i = 0; i < frames; ++i) {
            picture->pts = i;
            drain_encoder(out, video, picture);
            write_tone_frame(out, audio, seconds, hz, 0.5);
        }
        // Writes whatever tone is left after the pictures: at 24 fps, 44100/24 = 1837 samples, so
        // one second of frames gives 44088 and one more frame passes 44100.
        while (write_tone_frame(out, audio, seconds, hz, 0.5)) {
        }
        // Both encoders are flushed before the trailer so their last packets reach the file.
        drain_encoder(out, video, nullptr);
        drain_encoder(out, audio, nullptr);
        av_write_trailer(out);
        avio_closep(&out->pb);
        av_frame_free(&picture);
    }
    // Encoders and frames go first; avformat_free_context then releases the streams it owns.
    free_stream(video);
    free_stream(audio);
    avformat_free_context(out);
    return ok;
}

}  // namespace qnb::test
