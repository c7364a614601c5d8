// The movie player's calls into FFmpeg, through one table. On Linux the libraries are opened
// when the first movie plays: linked in, they and the hundred libraries they pull in would sit
// in every program that plays no movie (16 MB resident, 3 MB of written pages in the music
// disk). Where FFmpeg is linked in statically, the table holds its functions directly.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace qnb {

// Every function the player calls, with the library it lives in.
#define QNB_MOVIE_FUNCTIONS(X)                 \
    X(avutil, av_malloc)                       \
    X(avutil, av_free)                         \
    X(avutil, av_freep)                        \
    X(avutil, av_log_set_level)                \
    X(avutil, av_frame_alloc)                  \
    X(avutil, av_frame_free)                   \
    X(avutil, av_frame_unref)                  \
    X(avutil, av_channel_layout_default)       \
    X(avutil, av_channel_layout_uninit)        \
    X(swresample, swr_alloc_set_opts2)         \
    X(swresample, swr_init)                    \
    X(swresample, swr_get_out_samples)         \
    X(swresample, swr_convert)                 \
    X(swresample, swr_free)                    \
    X(swscale, sws_getCachedContext)           \
    X(swscale, sws_scale)                      \
    X(swscale, sws_freeContext)                \
    X(avcodec, av_packet_alloc)                \
    X(avcodec, av_packet_free)                 \
    X(avcodec, av_packet_unref)                \
    X(avcodec, avcodec_alloc_context3)         \
    X(avcodec, avcodec_free_context)           \
    X(avcodec, avcodec_parameters_to_context)  \
    X(avcodec, avcodec_open2)                  \
    X(avcodec, avcodec_send_packet)            \
    X(avcodec, avcodec_receive_frame)          \
    X(avcodec, avcodec_flush_buffers)          \
    X(avformat, avformat_alloc_context)        \
    X(avformat, avformat_open_input)           \
    X(avformat, avformat_find_stream_info)     \
    X(avformat, avformat_close_input)          \
    X(avformat, av_find_best_stream)           \
    X(avformat, av_read_frame)                 \
    X(avformat, av_seek_frame)                 \
    X(avformat, avio_alloc_context)            \
    X(avformat, avio_context_free)

struct MovieCodecs {
#define QNB_MOVIE_FUNCTION_POINTER(library, name) decltype(&::name) name = nullptr;
    QNB_MOVIE_FUNCTIONS(QNB_MOVIE_FUNCTION_POINTER)
#undef QNB_MOVIE_FUNCTION_POINTER
};

// The table, made on the first call and kept until the process ends; nullptr when the
// libraries cannot be loaded or lack a function (no movie plays then).
const MovieCodecs* movie_codecs();

}  // namespace qnb
