// play_movie on FFmpeg's libraries: the demuxer and decoders read the file, swscale turns
// pictures into RGBA for an OpenGL texture drawn into the program's window, swresample turns
// the sound into the mixer's format, and the mixer's post-mix hook adds it to the output.
#include "runtime/audio/movie_player.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include "runtime/audio/movie_codecs.h"
#include "runtime/audio/movie_layout.h"
#include "runtime/audio/music_player.h"
#include "runtime/audio/sdl_audio_device.h"
#include "runtime/core/timer.h"
#include "runtime/files/memory_file.h"
#include "runtime/files/name_resolution.h"
#include "runtime/gfx2d/default_state.h"
#include "runtime/gfx2d/queued_draws.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/viewport.h"
#include "runtime/gfx2d/viewport_math.h"
#include "runtime/gl/display_object.h"
#include "runtime/gl/draw_program.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_api.h"
#include "runtime/gl/gl_state.h"
#include "runtime/gl/texture_parameters.h"
#include "runtime/input/input_commands.h"
#include "runtime/input/sdl_input_devices.h"

namespace qnb {
namespace {

// Null until the frame above registers one; pump_window_messages then falls back to refreshing
// SDL's event queue.
WindowMessagePump g_message_pump = nullptr;

// FFmpeg's functions; play_movie makes sure they are there before anything here runs.
const MovieCodecs& codecs() { return *movie_codecs(); }

void pump_window_messages() {
    if (g_message_pump != nullptr) g_message_pump();
    else SDL_PumpEvents();
}

// Movie sound waiting for the mixer, in the device's format (16-bit, interleaved). Static so
// that the audio thread never sees it destroyed, even when the program ends mid-movie.
struct MovieSound {
    std::mutex lock;
    // Interleaved samples at the device's rate and channel count: keep_sound fills it on the
    // playing thread and add_movie_sound drains it on the audio thread, both under the lock.
    std::deque<int16_t> samples;
};
MovieSound& movie_sound() {
    static MovieSound* sound = new MovieSound;
    return *sound;
}

// Runs as the mixer's post-mix hook, after music and effects are already in stream. It adds as
// many queued samples as fit and clamps each sum to 16 bits: 30000 already there plus 10000 queued
// gives 32767.
void SDLCALL add_movie_sound(void*, Uint8* stream, int len) {
    MovieSound& sound = movie_sound();
    std::lock_guard<std::mutex> guard(sound.lock);
    auto* out = reinterpret_cast<int16_t*>(stream);
    // len is in bytes, two per 16-bit sample; when the queue runs short, the rest of the buffer
    // keeps the mixer's output with no movie sound.
    size_t count = std::min(static_cast<size_t>(len) / sizeof(int16_t), sound.samples.size());
    for (size_t i = 0; i < count; ++i) {
        int mixed = out[i] + sound.samples.front();
        sound.samples.pop_front();
        out[i] = static_cast<int16_t>(std::clamp(mixed, -32768, 32767));
    }
}

// A memory block read by the demuxer.
struct MemoryReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

// Hands the demuxer up to buf_size bytes from the current position; at the end of the block it
// reports end of file instead of 0 bytes.
int read_memory(void* opaque, uint8_t* buf, int buf_size) {
    auto* m = static_cast<MemoryReader*>(opaque);
    size_t n = std::min(static_cast<size_t>(buf_size), m->size - m->pos);
    if (n == 0) return AVERROR_EOF;
    std::copy(m->data + m->pos, m->data + m->pos + n, buf);
    m->pos += n;
    return static_cast<int>(n);
}

int64_t seek_memory(void* opaque, int64_t offset, int whence) {
    auto* m = static_cast<MemoryReader*>(opaque);
    // AVSEEK_SIZE only asks for the total size and leaves the position as it was.
    if (whence & AVSEEK_SIZE) return static_cast<int64_t>(m->size);
    int64_t base = 0;
    // The low bits hold SEEK_SET, SEEK_CUR or SEEK_END; SEEK_SET and anything else count from 0.
    // Example: size 1000, position 400, SEEK_CUR with offset 100 gives 500.
    switch (whence & 3) {
        case SEEK_CUR: base = static_cast<int64_t>(m->pos); break;
        case SEEK_END: base = static_cast<int64_t>(m->size); break;
        default: break;
    }
    int64_t target = base + offset;
    // A target equal to the size is accepted, and the next read then reports end of file; a target
    // past either end fails and the position stays put.
    if (target < 0 || target > static_cast<int64_t>(m->size)) return -1;
    m->pos = static_cast<size_t>(target);
    return target;
}

struct VideoFrame {
    // Presentation time in ms on play_movie's clock, with the file's start time already
    // subtracted.
    double pts_ms = 0.0;
    int stride = 0;  // bytes per row
    std::vector<uint8_t> rgba;
};

// One open movie: open and set_up_sound run once, then each pass of play_movie's loop calls
// finished, decode_until and take_picture with the time since start. Decoded pictures wait in
// pictures_ until they are due; decoded sound goes straight into the shared queue.
class Movie {
public:
    ~Movie() { close(); }

    bool open(const RtString& path) {
        format_ = codecs().avformat_alloc_context();
        if (format_ == nullptr) return false;
        // A memory file name is read through the I/O callbacks over its block; any other name is
        // opened as a path.
        if (is_memory_file_name(path)) {
            if (!parse_memory_file_name(path, &memory_.data, &memory_.size)) return false;
            auto* buffer = static_cast<uint8_t*>(codecs().av_malloc(32768));
            // Write flag 0 makes the context read-only; its opaque pointer is memory_ inside this
            // object, so the Movie must stay where it is while open.
            avio_ = codecs().avio_alloc_context(buffer, 32768, 0, &memory_, read_memory, nullptr, seek_memory);
            if (avio_ == nullptr) {
                codecs().av_free(buffer);
                return false;
            }
            // Set before avformat_open_input so the demuxer reads through the callbacks instead of
            // opening the path.
            format_->pb = avio_;
        }
        if (codecs().avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0) {
            format_ = nullptr;  // freed by the failed open
            return false;
        }
        // A failure from here on leaves whatever was set up so far for close() to free in the
        // destructor.
        if (codecs().avformat_find_stream_info(format_, nullptr) < 0) return false;
        video_index_ = open_decoder(AVMEDIA_TYPE_VIDEO, video_);
        audio_index_ = open_decoder(AVMEDIA_TYPE_AUDIO, audio_);
        // Either stream may be missing, but a movie with neither is refused.
        if (video_index_ < 0 && audio_index_ < 0) return false;
        if (video_index_ >= 0) {
            width_ = video_->width;
            height_ = video_->height;
            // Audio-only movies keep width and height at 0, which play_movie takes to mean there
            // are no pictures to show.
            if (width_ <= 0 || height_ <= 0 || width_ > 16384 || height_ > 16384) return false;
        }
        if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0) {
            // The container's duration is in microseconds, so 12500000 becomes 12500 ms; unknown
            // or zero leaves 0, and finished then waits for the end of the file.
            duration_ms_ = format_->duration / 1000.0;
        }
        packet_ = codecs().av_packet_alloc();
        frame_ = codecs().av_frame_alloc();
        return packet_ != nullptr && frame_ != nullptr;
    }

    // Always returns true. When the device or the resampler cannot be set up, audio_index_ becomes
    // -1, audio packets are skipped and the movie plays without sound.
    bool set_up_sound() {
        if (audio_index_ < 0) return true;
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (!open_audio_device() || Mix_QuerySpec(&rate, &format, &channels) == 0) {
            audio_index_ = -1;  // the picture plays on without sound
            return true;
        }
        device_channels_ = channels;
        device_rate_ = rate;
        AVChannelLayout out_layout;
        codecs().av_channel_layout_default(&out_layout, channels);
        // Converts from the stream's layout, sample format and rate to 16-bit interleaved sound at
        // the device's rate and channel count.
        if (codecs().swr_alloc_set_opts2(&resampler_, &out_layout, AV_SAMPLE_FMT_S16, rate, &audio_->ch_layout,
                                audio_->sample_fmt, audio_->sample_rate, 0, nullptr) < 0 ||
            codecs().swr_init(resampler_) < 0) {
            audio_index_ = -1;
        }
        codecs().av_channel_layout_uninit(&out_layout);
        return true;
    }

    // Reads on until the decoded pictures reach `now_ms` and some sound is queued ahead.
    void decode_until(double now_ms) {
        // Stops reading once one picture beyond now is buffered and at least 250 ms of sound is
        // queued.
        while (!eof_ && (needs_picture(now_ms) || sound_ahead_ms() < 250.0)) {
            int got = codecs().av_read_frame(format_, packet_);
            // A read error or the end of the file: both decoders are drained with a null packet so
            // their last buffered frames are still kept.
            if (got < 0) {
                eof_ = true;
                flush(video_, video_index_);
                flush(audio_, audio_index_);
                break;
            }
            // Packets of any other stream, or of an audio stream dropped by set_up_sound, are
            // skipped.
            if (packet_->stream_index == video_index_) {
                decode(video_, video_index_, packet_);
            } else if (packet_->stream_index == audio_index_) {
                decode(audio_, audio_index_, packet_);
            }
            codecs().av_packet_unref(packet_);
        }
    }

    // The newest picture due at `now_ms`, if any new one is.
    const VideoFrame* take_picture(double now_ms) {
        bool any = false;
        // Every due picture is taken but only the newest is kept, so when playback falls behind,
        // the older pictures are dropped instead of being shown late.
        while (!pictures_.empty() && pictures_.front().pts_ms <= now_ms) {
            shown_ = std::move(pictures_.front());
            pictures_.pop_front();
            any = true;
        }
        // The pointer is to shown_ and stays valid until the next call; nullptr means nothing new
        // is due.
        return any ? &shown_ : nullptr;
    }

    bool finished(double now_ms) const {
        // A known duration ends the movie at that time, even if frames remain.
        if (duration_ms_ > 0.0 && now_ms >= duration_ms_) return true;
        // Otherwise the movie ends once the file has been read and every picture taken; with a
        // known duration, also not before the last picture's time.
        return eof_ && pictures_.empty() && (duration_ms_ <= 0.0 || last_pts_ms_ <= now_ms);
    }

    void rewind() {
        // Seeks to time 0 on the default stream, landing at or before it; the caller restarts its
        // clock afterwards.
        codecs().av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BACKWARD);
        if (video_) codecs().avcodec_flush_buffers(video_);
        if (audio_) codecs().avcodec_flush_buffers(audio_);
        pictures_.clear();
        eof_ = false;
        // Sound still queued from the old pass is dropped so it does not play over the restart.
        clear_sound();
    }

    // Static because the queue is shared by every movie; play_movie clears it before and after
    // playback.
    static void clear_sound() {
        std::lock_guard<std::mutex> guard(movie_sound().lock);
        movie_sound().samples.clear();
    }

    int width() const { return width_; }
    int height() const { return height_; }
    double duration_ms() const { return duration_ms_; }

private:
    // Returns the stream index, or -1 with context left null when no stream of that type exists or
    // its decoder cannot be opened.
    int open_decoder(AVMediaType type, AVCodecContext*& context) {
        const AVCodec* codec = nullptr;
        int index = codecs().av_find_best_stream(format_, type, -1, -1, &codec, 0);
        if (index < 0 || codec == nullptr) return -1;
        context = codecs().avcodec_alloc_context3(codec);
        if (context == nullptr ||
            codecs().avcodec_parameters_to_context(context, format_->streams[index]->codecpar) < 0 ||
            codecs().avcodec_open2(context, codec, nullptr) < 0) {
            codecs().avcodec_free_context(&context);
            return -1;
        }
        return index;
    }

    bool needs_picture(double now_ms) const {
        // True when nothing is queued or the newest queued picture is already due, so one future
        // picture stays ready.
        return video_index_ >= 0 && (pictures_.empty() || pictures_.back().pts_ms <= now_ms);
    }

    double sound_ahead_ms() const {
        // With no audio stream the result is huge, so only pictures drive reading.
        if (audio_index_ < 0) return 1e9;
        std::lock_guard<std::mutex> guard(movie_sound().lock);
        // The queued samples divided by rate times channels: 22050 samples at 44100 Hz stereo are
        // 250 ms.
        return device_rate_ > 0
                   ? movie_sound().samples.size() * 1000.0 / (double(device_rate_) * device_channels_)
                   : 1e9;
    }

    void flush(AVCodecContext* context, int index) {
        // A null packet starts the decoder's draining; decode then collects the frames it still
        // holds.
        if (context != nullptr && index >= 0) decode(context, index, nullptr);
    }

    void decode(AVCodecContext* context, int index, AVPacket* packet) {
        // A packet the decoder refuses is dropped; otherwise every frame it has ready is taken and
        // released.
        if (codecs().avcodec_send_packet(context, packet) < 0) return;
        while (codecs().avcodec_receive_frame(context, frame_) == 0) {
            if (index == video_index_) {
                keep_picture(index);
            } else {
                keep_sound();
            }
            codecs().av_frame_unref(frame_);
        }
    }

    void keep_picture(int index) {
        int64_t pts = frame_->best_effort_timestamp;
        AVRational base = format_->streams[index]->time_base;
        // A frame without a timestamp takes the previous picture's time. Example: pts 3003 with
        // time base 1/30000 is 100.1 ms.
        double pts_ms = pts == AV_NOPTS_VALUE ? last_pts_ms_ : pts * av_q2d(base) * 1000.0;
        // The container's start time, in microseconds, is subtracted so the first picture falls
        // near 0 on play_movie's clock.
        if (format_->start_time != AV_NOPTS_VALUE) pts_ms -= format_->start_time / 1000.0;
        last_pts_ms_ = pts_ms;
        // Every frame is scaled to the size read at open, so each picture fits the texture
        // allocated for it; the cached context is rebuilt only when the source size or format
        // changes.
        scaler_ = codecs().sws_getCachedContext(scaler_, frame_->width, frame_->height,
                                       static_cast<AVPixelFormat>(frame_->format), width_, height_,
                                       AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (scaler_ == nullptr) return;
        VideoFrame picture;
        picture.pts_ms = pts_ms;
        // swscale writes whole vector blocks: rows padded to 64 bytes and room after the last.
        picture.stride = FFALIGN(width_ * 4, 64);
        // Example: width 100 gives 400-byte rows padded to a 448-byte stride, and the buffer holds
        // 448 times the height plus 64 bytes.
        picture.rgba.resize(static_cast<size_t>(picture.stride) * height_ + 64);
        uint8_t* planes[4] = {picture.rgba.data(), nullptr, nullptr, nullptr};
        int strides[4] = {picture.stride, 0, 0, 0};
        codecs().sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
        pictures_.push_back(std::move(picture));
    }

    void keep_sound() {
        if (resampler_ == nullptr) return;
        // An upper bound on the output per channel for this frame, including samples the resampler
        // still holds.
        int out_count = codecs().swr_get_out_samples(resampler_, frame_->nb_samples);
        if (out_count <= 0) return;
        // Interleaved output, so out_count samples for each channel.
        std::vector<int16_t> out(static_cast<size_t>(out_count) * device_channels_);
        uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out.data())};
        int converted = codecs().swr_convert(resampler_, planes, out_count,
                                    const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples);
        if (converted <= 0) return;
        std::lock_guard<std::mutex> guard(movie_sound().lock);
        // converted counts samples per channel, so it is multiplied by the channel count to get
        // the number of interleaved values to queue.
        movie_sound().samples.insert(movie_sound().samples.end(), out.begin(),
                                     out.begin() + static_cast<ptrdiff_t>(converted) * device_channels_);
    }

    // Runs from the destructor, after a complete open or after any failure in it; the demuxer is
    // closed before the I/O context it reads through.
    void close() {
        codecs().sws_freeContext(scaler_);
        codecs().swr_free(&resampler_);
        codecs().av_frame_free(&frame_);
        codecs().av_packet_free(&packet_);
        codecs().avcodec_free_context(&video_);
        codecs().avcodec_free_context(&audio_);
        if (format_ != nullptr) codecs().avformat_close_input(&format_);
        if (avio_ != nullptr) {
            // The read buffer is freed through the context's own pointer, before the context
            // itself.
            codecs().av_freep(&avio_->buffer);
            codecs().avio_context_free(&avio_);
        }
    }

    // The memory block the I/O callbacks read; its address is their opaque pointer.
    MemoryReader memory_;
    AVIOContext* avio_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    // -1 when there is no such stream, or when set_up_sound turned the sound off.
    int video_index_ = -1;
    int audio_index_ = -1;
    SwsContext* scaler_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    // The video's size at open; every picture is scaled to it. Both are 0 for audio-only movies.
    int width_ = 0;
    int height_ = 0;
    int device_rate_ = 0;
    // Overwritten by set_up_sound with the device's channel count.
    int device_channels_ = 2;
    double duration_ms_ = 0.0;
    // Time of the newest decoded picture, used for frames without a timestamp and by finished.
    double last_pts_ms_ = 0.0;
    bool eof_ = false;
    std::deque<VideoFrame> pictures_;
    // The picture last handed out by take_picture; it owns the pixels behind the returned pointer.
    VideoFrame shown_;
};

// Draws the picture into the window at `r`, the rest black, and shows it: one quad through the
// draw queue, in window pixels.
void show_picture(SDL_Window* window, GLuint texture, const VideoFrame* picture, int width, int height,
                  const MovieRect& r, int client_width, int client_height) {
    // With no picture, the texture's current contents are drawn again.
    if (picture != nullptr) {
        // Rows go up whole (not every context kind can skip a row's padding).
        const size_t row = size_t(width) * 4;
        static std::vector<uint8_t> packed;
        const uint8_t* texels = picture->rgba.data();
        // Example: width 100 has 400-byte rows in a 448-byte stride, so the rows are packed into a
        // buffer reused between calls; width 16 has a 64-byte stride equal to its rows and uploads
        // directly.
        if (size_t(picture->stride) != row) {
            packed.resize(row * size_t(height));
            for (int y = 0; y < height; ++y)
                std::copy_n(&picture->rgba[size_t(y) * size_t(picture->stride)], row, &packed[size_t(y) * row]);
            texels = packed.data();
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        // Each row is the width times 4 bytes, always a multiple of 4, so the upload expects no
        // padding between rows.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    }
    glViewport(0, 0, client_width, client_height);
    float projection[16];
    projection_matrix(0, client_width, client_height, projection);
    set_draw_projection(projection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The whole window is cleared to black, so the bars outside r stay black.
    glClear(GL_COLOR_BUFFER_BIT);
    const float x0 = float(r.x), y0 = float(r.y), x1 = float(r.x + r.width), y1 = float(r.y + r.height);
    const Quad quad{{{x0, y0, 0.0f, 0.0f}, {x1, y0, 1.0f, 0.0f}, {x1, y1, 1.0f, 1.0f}, {x0, y1, 0.0f, 1.0f}}};
    queue_quad(textured_run(texture, TextureWrap::kClampToEdge, TextureFilter::kLinear), quad, QuadSplit::kQuad,
               DrawColour{1.0f, 1.0f, 1.0f, 1.0f});
    // Sends the queued quad before the buffers are swapped.
    flush();
    SDL_GL_SwapWindow(window);
}

// Held buttons only: a click the frame's poll still shows would never read as released here,
// where no frame poll runs.
bool mouse_button_down() {
    poll_mouse();
    return mouse_button_held();
}

}  // namespace

void set_movie_message_pump(WindowMessagePump pump) { g_message_pump = pump; }

int play_movie(const RtString& name, int repeat) {
    // Without the FFmpeg table no movie can play, and the result is the same 3 as for an
    // unplayable file.
    if (movie_codecs() == nullptr) return 3;
    // Damaged frames are skipped quietly; the decoder's notes are not the program's output.
    codecs().av_log_set_level(AV_LOG_ERROR);
    // 1. The name.
    RtString path = resolve_name(name, false);
    if (path.length() == 0) return 3;
    // 2. The movie and the window it plays in.
    OpenGLVoredura* d = display();
    // The movie draws only into the display's existing window.
    if (d == nullptr || d->window == nullptr) return 3;
    Movie movie;
    if (!movie.open(path)) return 3;
    // Its result is always true; a movie whose sound cannot start plays without sound.
    movie.set_up_sound();
    // 3. Natural size scaled to fit the window, centred.
    int client_width = 0, client_height = 0;
    SDL_GL_GetDrawableSize(d->window, &client_width, &client_height);
    MovieRect rect = fit_movie(movie.width(), movie.height(), client_width, client_height);

    // The 2D draws made before the movie go first; the movie draws with OpenGL of its own.
    flush();
    // The program's clear colour is saved here and restored after playback, because show_picture
    // clears to black.
    GLfloat clear_colour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear_colour);
    // Sized once for the whole movie, and at least 1x1 so an audio-only movie still gets a
    // texture, though nothing is ever uploaded to it.
    uint32_t texture = new_texture(TextureWrap::kClampToEdge, TextureFilter::kLinear);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, std::max(movie.width(), 1), std::max(movie.height(), 1), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Blending, depth testing and the alpha test are turned off for the movie's opaque quad;
    // reset_gl_state at the end puts the display's state back.
    gl_enable_cached(GL_BLEND, false);
    gl_enable_cached(GL_DEPTH_TEST, false);
    set_draw_alpha_level(kNoAlphaTest);

    // 4. Typed characters and held buttons from before the movie do not end it.
    while (pop_typed() != 0) {
    }
    // Waits 5 ms at a time for buttons held from before to be released, pumping messages
    // meanwhile.
    while (mouse_button_down()) {
        pump_window_messages();
        SDL_Delay(5);
    }

    // 5. Play.
    Movie::clear_sound();
    // Without an open device no post-mix hook is set, and set_up_sound has already dropped the
    // audio stream.
    bool with_sound = audio_device_is_open();
    if (with_sound) Mix_SetPostMix(add_movie_sound, nullptr);
    // The movie's clock is the milliseconds since this start, restarted on each repeat.
    double start = read_timer_ms();
    // 6. Until the end, a typed character or a mouse button.
    for (;;) {
        double position = read_timer_ms() - start;
        // With repeat the movie rewinds and the clock restarts; input is checked again on the next
        // pass.
        if (movie.finished(position)) {
            if (repeat == 0) break;
            movie.rewind();
            start = read_timer_ms();
            continue;
        }
        // Any typed character or held mouse button ends playback, whether or not the movie
        // repeats.
        if (pop_typed() != 0 || mouse_button_down()) break;
        // Repeating music keeps to its schedule while the movie plays.
        music_repeat_step();
        pump_window_messages();
        movie.decode_until(position);
        const VideoFrame* picture = movie.take_picture(position);
        // movie.width() is 0 for audio-only movies, which show nothing.
        if (picture != nullptr && movie.width() > 0) {
            show_picture(d->window, texture, picture, movie.width(), movie.height(), rect, client_width,
                         client_height);
        } else {
            // Nothing new to show yet, so it sleeps briefly instead of spinning.
            SDL_Delay(2);
        }
    }
    // 7. Stop and close.
    if (with_sound) Mix_SetPostMix(nullptr, nullptr);
    // Cleared after the hook is removed, so no leftover sound plays with a later movie.
    Movie::clear_sound();
    delete_texture(texture);
    glClearColor(clear_colour[0], clear_colour[1], clear_colour[2], clear_colour[3]);
    // The current sprite is forgotten, and the display's GL state and viewport are reset, because
    // the movie changed texture binding, viewport, projection and blending.
    render_state().current_sprite = -1;
    reset_gl_state(*d);
    reset_window_viewport(*d);
    return 0;
}

}  // namespace qnb
