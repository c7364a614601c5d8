/*
 * Walks a RIFF/WAVE buffer chunk by chunk, taking the format from "fmt " and stopping at the first
 * "data" chunk, which must come after it. data points into the caller's buffer, so that buffer
 * must outlive the WavSound. wav_to_s16 turns the frames into interleaved 16-bit samples, reading
 * only the first one or two channels of each frame and the top two bytes of wider samples.
 */
#include "runtime/audio/wav_reader.h"

#include <cstring>

namespace qnb {
namespace {

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool parse_wav(const uint8_t* bytes, size_t size, WavSound& out) {
    out = WavSound{};
    if (bytes == nullptr || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 ||
        std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return false;
    }
    bool have_format = false;
    size_t pos = 12;
    // size - pos cannot underflow, because pos only grows by amounts checked against the bytes
    // left, and by the pad byte only when pos < size.
    while (size - pos >= 8) {
        const uint8_t* id = bytes + pos;
        uint32_t chunk_size = le32(bytes + pos + 4);
        pos += 8;
        if (chunk_size > size - pos) return false;  // runs past the file
        const uint8_t* body = bytes + pos;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (chunk_size < 16) return false;
            out.format_tag = le16(body);
            out.file_channels = le16(body + 2);
            out.sample_rate = le32(body + 4);
            out.block_align = le16(body + 12);
            out.bits_per_sample = le16(body + 14);
            out.channels = out.file_channels >= 2 ? 2 : 1;
            have_format = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!have_format) return false;
            out.data = body;
            out.data_size = chunk_size;
            return true;
        }
        pos += chunk_size;
        // Writers pad odd chunks with one zero byte; chunk ids never start with zero.
        if ((chunk_size & 1u) != 0 && pos < size && bytes[pos] == 0) ++pos;
    }
    return false;
}

bool wav_to_s16(const WavSound& wav, std::vector<int16_t>& out) {
    out.clear();
    int bytes_per_sample = wav.bits_per_sample / 8;
    if ((wav.bits_per_sample % 8) != 0 || bytes_per_sample < 1 || bytes_per_sample > 4 ||
        wav.sample_rate == 0 || wav.block_align == 0 ||
        wav.block_align < bytes_per_sample * wav.channels) {
        return false;
    }
    // A trailing partial frame is dropped: 10 data bytes with a block_align of 4 give 2 frames.
    size_t frames = wav.data_size / wav.block_align;
    out.reserve(frames * wav.channels);
    for (size_t f = 0; f < frames; ++f) {
        const uint8_t* frame = wav.data + f * wav.block_align;
        for (int c = 0; c < wav.channels; ++c) {
            const uint8_t* s = frame + c * bytes_per_sample;
            int16_t v = 0;
            switch (bytes_per_sample) {
                // 8-bit samples are unsigned around 128: byte 0 gives -32768 and byte 255 gives
                // 32512.
                case 1: v = int16_t((int(s[0]) - 128) << 8); break;
                case 2: v = int16_t(le16(s)); break;
                case 3: v = int16_t(le16(s + 1)); break;  // top 16 of 24 bits
                case 4: v = int16_t(le16(s + 2)); break;  // top 16 of 32 bits
            }
            out.push_back(v);
        }
    }
    return true;
}

}  // namespace qnb
