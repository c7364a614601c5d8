// Each cross-built library does its basic work in the place the program runs (Wine, node).
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <lzo/lzo1x.h>
#include <png.h>
#include <zlib.h>

#include "gfx2d/image_fixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#ifdef _WIN32
#include <openssl/evp.h>
#include <openssl/ssl.h>
#endif

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

namespace fixtures = qnb::fixtures;

// The dummy video and audio drivers are set before SDL_Init, so the tests need no display or sound
// device. The overwrite flag 1 replaces any value inherited from the environment.
class DummyDrivers : public ::testing::Test {
protected:
    void SetUp() override {
        // With SDL_MAIN_HANDLED, SDL's own main is not used, so SDL must be told that start-up is
        // done.
        SDL_SetMainReady();
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A fatal failure here skips the test body, while TearDown still runs SDL_Quit.
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }
};

TEST_F(DummyDrivers, SdlOpensAWindow) {
    SDL_Window* window = SDL_CreateWindow("smoke", 0, 0, 64, 48, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    int w = 0, h = 0;
    // Reading the size back checks that the dummy driver keeps the requested 64 x 48.
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    SDL_DestroyWindow(window);
}

TEST_F(DummyDrivers, MixerOpensAudioAndDecodesMp3) {
    // Mix_Init returns the flags it managed to set, so masking isolates MP3 support. EXPECT
    // instead of ASSERT lets the audio check still run.
    EXPECT_EQ(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, MIX_INIT_MP3) << Mix_GetError();
    // 44.1 kHz, signed 16-bit samples in native byte order, two channels, 1024-sample chunks.
    int opened = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024);
#ifdef __EMSCRIPTEN__
    // The dummy driver mixes on a thread of its own, and SDL for the browser has none: only
    // the browser's audio driver, which the page drives, opens a device there.
    if (opened != 0) {
        Mix_Quit();
        GTEST_SKIP() << "no audio device outside the browser: " << Mix_GetError();
    }
#endif
    ASSERT_EQ(opened, 0) << Mix_GetError();
    EXPECT_TRUE(Mix_GetMusicDecoder(0) != nullptr);
    // The audio device is closed before the mixer is shut down.
    Mix_CloseAudio();
    Mix_Quit();
}

std::vector<uint8_t> test_bytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    // Worked example: i = 1 gives 7, and i = 13 gives 91 + 1 = 92. The i / 13 term keeps the bytes
    // from repeating every 256 as i * 7 alone would.
    for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(i * 7 + i / 13);
    return bytes;
}

// The pictures are made by the runtime's own test fixtures and decoded from memory.
TEST(Images, PngDecodesFromMemory) {
    const uint32_t width = 13, height = 7;
    fixtures::PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colour_type = PNG_COLOR_TYPE_RGBA;
    // 13 * 7 * 4 = 364 bytes, four RGBA samples per pixel.
    spec.samples = test_bytes(width * height * 4);
    std::vector<uint8_t> file = fixtures::make_png(spec);
    ASSERT_FALSE(file.empty());

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Reading the header first fills width and height. PNG_IMAGE_SIZE then sizes the buffer for
    // the RGBA format chosen next.
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size())) << image.message;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which is what the byte-for-byte comparison with
    // the samples assumes.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr)) << image.message;
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    EXPECT_EQ(decoded, spec.samples);
}

TEST(Images, JpegDecodesFromMemory) {
    const int width = 16, height = 8;
    std::vector<uint8_t> file =
        fixtures::make_jpeg(width, height, 1, std::vector<uint8_t>(width * height, 140), false);
    jpeg_error_mgr errors;
    jpeg_decompress_struct in{};
    in.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, file.data(), static_cast<unsigned long>(file.size()));
    ASSERT_EQ(jpeg_read_header(&in, TRUE), JPEG_HEADER_OK);
    jpeg_start_decompress(&in);
    ASSERT_EQ(int(in.output_width), width);
    ASSERT_EQ(int(in.output_height), height);
    // One byte per pixel: each scanline is written at its row offset of width bytes.
    std::vector<uint8_t> decoded(size_t(width) * height);
    while (in.output_scanline < in.output_height) {
        JSAMPROW row = decoded.data() + size_t(in.output_scanline) * width;
        jpeg_read_scanlines(&in, &row, 1);
    }
    jpeg_finish_decompress(&in);
    jpeg_destroy_decompress(&in);
    // JPEG is lossy, so the flat 140 grey is allowed to come back within 2.
    for (uint8_t v : decoded) EXPECT_NEAR(v, 140, 2);
}

TEST(Compression, ZlibAndLzoRoundTrip) {
    std::vector<uint8_t> data = test_bytes(12000);
    // compressBound gives the worst-case size. compress then shrinks packed_size to the real
    // length, which uncompress reads.
    uLongf packed_size = compressBound(uLong(data.size()));
    std::vector<uint8_t> packed(packed_size);
    ASSERT_EQ(compress(packed.data(), &packed_size, data.data(), uLong(data.size())), Z_OK);
    std::vector<uint8_t> unpacked(data.size());
    uLongf unpacked_size = uLongf(unpacked.size());
    ASSERT_EQ(uncompress(unpacked.data(), &unpacked_size, packed.data(), packed_size), Z_OK);
    EXPECT_EQ(unpacked, data);

    ASSERT_EQ(lzo_init(), LZO_E_OK);
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    // Worked example: the worst-case LZO1X output for 12000 bytes is 12000 + 750 + 64 + 3 = 12817
    // bytes.
    std::vector<uint8_t> lzo_packed(data.size() + data.size() / 16 + 64 + 3);
    lzo_uint lzo_size = 0;
    ASSERT_EQ(lzo1x_1_compress(data.data(), data.size(), lzo_packed.data(), &lzo_size, work.data()),
              LZO_E_OK);
    std::vector<uint8_t> lzo_unpacked(data.size());
    lzo_uint lzo_unpacked_size = lzo_unpacked.size();
    // The safe decoder checks against lzo_unpacked_size and needs no work memory, hence the null.
    ASSERT_EQ(lzo1x_decompress_safe(lzo_packed.data(), lzo_size, lzo_unpacked.data(),
                                    &lzo_unpacked_size, nullptr),
              LZO_E_OK);
    EXPECT_EQ(lzo_unpacked, data);
}

// The -win32 mingw compilers have no std::mutex; the browser build has no threads.
TEST(Threads, MutexGuardsACounter) {
    std::mutex mutex;
    int counter = 0;
    // Each call adds 10000 under the lock, so 20000 shows that no increment was lost between the
    // two threads.
    auto add = [&] {
        for (int i = 0; i < 10000; ++i) {
            std::lock_guard lock(mutex);
            ++counter;
        }
    };
#ifdef __EMSCRIPTEN__
    // Without threads, the two runs happen one after the other and must still reach 20000.
    add();
    add();
#else
    std::thread a(add), b(add);
    a.join();
    b.join();
#endif
    EXPECT_EQ(counter, 20000);
}

TEST(Movies, DecodersAndConvertersThePlayerUsesArePresent) {
    for (AVCodecID id : {AV_CODEC_ID_MJPEG, AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG4, AV_CODEC_ID_H264,
                         AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_MP2, AV_CODEC_ID_MP3, AV_CODEC_ID_AAC}) {
        EXPECT_NE(avcodec_find_decoder(id), nullptr) << avcodec_get_name(id);
    }
    for (const char* name : {"avi", "mov", "mpeg", "mp3"}) {
        EXPECT_NE(av_find_input_format(name), nullptr) << name;
    }
    // A null context would mean this YUV 4:2:0 to RGBA bilinear conversion is not built in.
    SwsContext* scaler = sws_getContext(32, 16, AV_PIX_FMT_YUV420P, 64, 32, AV_PIX_FMT_RGBA,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    EXPECT_NE(scaler, nullptr);
    sws_freeContext(scaler);
    SwrContext* resampler = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // The test asks for planar float at 48 kHz converted to interleaved 16-bit at 44.1 kHz, stereo
    // on both sides. Both calls return 0 on success.
    ASSERT_EQ(swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, 44100, &stereo,
                                  AV_SAMPLE_FMT_FLTP, 48000, 0, nullptr),
              0);
    EXPECT_EQ(swr_init(resampler), 0);
    // swr_free takes the pointer's address and sets it to null.
    swr_free(&resampler);
}

#ifdef _WIN32
TEST(Movies, FixtureEncodersArePresent) {
    EXPECT_NE(avcodec_find_encoder(AV_CODEC_ID_MJPEG), nullptr);
    EXPECT_NE(avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE), nullptr);
    EXPECT_NE(av_guess_format("avi", nullptr, nullptr), nullptr);
}

TEST(Tls, OpenSslHashesAndMakesAClientContext) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // EVP_Digest returns 1 on success. SHA-256 produces 32 bytes.
    ASSERT_EQ(EVP_Digest("abc", 3, digest.data(), &length, EVP_sha256(), nullptr), 1);
    ASSERT_EQ(length, 32u);
    const unsigned char expected[4] = {0xba, 0x78, 0x16, 0xbf};  // SHA-256("abc") begins so
    EXPECT_EQ(0, memcmp(digest.data(), expected, sizeof expected));
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    EXPECT_NE(context, nullptr);
    SSL_CTX_free(context);
}
#endif

}  // namespace
