// Fixtures the audio tests make for themselves: WAV files written byte by byte, and the
// output of SDL's disk audio driver read back as 16-bit stereo frames.
#pragma once

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "support/environment_changes.h"

namespace qnb::test {

inline void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
inline void put_id(std::vector<uint8_t>& out, const char* id) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(id[i]));
}

// "fmt " chunk body of 16 bytes.
inline std::vector<uint8_t> fmt_body(int channels, int rate, int bits, int block_align = 0) {
    if (block_align == 0) block_align = channels * bits / 8;
    std::vector<uint8_t> f;
    put16(f, 1);
    put16(f, uint32_t(channels));
    put32(f, uint32_t(rate));
    put32(f, uint32_t(rate * block_align));
    put16(f, uint32_t(block_align));
    put16(f, uint32_t(bits));
    return f;
}

struct Chunk {
    std::string id;
    std::vector<uint8_t> body;
    int64_t size_override = -1;  // size field that lies about the body
};

inline std::vector<uint8_t> riff(const std::vector<Chunk>& chunks, bool pad_odd = true) {
    std::vector<uint8_t> out;
    put_id(out, "RIFF");
    put32(out, 0);
    put_id(out, "WAVE");
    for (const Chunk& c : chunks) {
        put_id(out, c.id.c_str());
        put32(out, c.size_override >= 0 ? uint32_t(c.size_override) : uint32_t(c.body.size()));
        out.insert(out.end(), c.body.begin(), c.body.end());
        if (pad_odd && (c.body.size() & 1)) out.push_back(0);
    }
    uint32_t riff_size = uint32_t(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(riff_size >> (8 * i));
    return out;
}

// Sine tone, 16-bit, the same on every channel.
inline std::vector<uint8_t> tone_samples(int channels, int rate, double seconds, double hz,
                                         int amplitude) {
    std::vector<uint8_t> data;
    int frames = int(rate * seconds);
    for (int i = 0; i < frames; ++i) {
        int16_t v = int16_t(std::lround(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / rate)));
        for (int c = 0; c < channels; ++c) put16(data, uint16_t(v));
    }
    return data;
}

inline std::vector<uint8_t> tone_wav(int channels, int rate, double seconds, double hz = 440.0,
                                     int amplitude = 16000) {
    return riff({{"fmt ", fmt_body(channels, rate, 16)},
                 {"data", tone_samples(channels, rate, seconds, hz, amplitude)}});
}

inline std::string write_temp(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = std::string(QNB_BINARY_DIR) + "/audio_fixture_" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
    return path;
}

// Stereo 16-bit frames the disk driver wrote.
struct StereoCapture {
    std::vector<int16_t> left;
    std::vector<int16_t> right;

    static StereoCapture read(const std::string& path) {
        StereoCapture c;
        std::ifstream in(path, std::ios::binary);
        int16_t frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof(frame))) {
            c.left.push_back(frame[0]);
            c.right.push_back(frame[1]);
        }
        return c;
    }
    static double energy(const std::vector<int16_t>& s) {
        double e = 0;
        for (int16_t v : s) e += double(v) * v;
        return e;
    }
    static int peak(const std::vector<int16_t>& s) {
        int p = 0;
        for (int16_t v : s) p = std::max(p, std::abs(int(v)));
        return p;
    }
    // Sign changes from negative to positive: a tone of f Hz gives about f per second.
    static int rising_crossings(const std::vector<int16_t>& s) {
        int n = 0;
        for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0 && s[i] >= 0);
        return n;
    }
};

// Points SDL at the disk driver with a fresh output file for this test.
inline std::string use_disk_audio(const std::string& name) {
    std::string path = std::string(QNB_BINARY_DIR) + "/audio_capture_" + name + ".raw";
    std::remove(path.c_str());
    qnb::test::set_env("SDL_AUDIODRIVER", "disk");
    qnb::test::set_env("SDL_DISKAUDIOFILE", path.c_str());
    return path;
}

inline void use_dummy_audio() { qnb::test::set_env("SDL_AUDIODRIVER", "dummy"); }

}  // namespace qnb::test
