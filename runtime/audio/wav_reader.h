// Our own RIFF/WAVE walk: the "fmt " and "data" chunks of a WAV file held in memory, other
// chunks skipped. A chunk whose size runs past the end of the file makes the file unreadable
// rather than reading beyond it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qnb {

struct WavSound {
    uint16_t format_tag = 0;       // not tested: the data is taken as PCM
    uint16_t file_channels = 0;    // as the file says
    uint16_t channels = 0;         // 2 when the file has 2 or more, else 1
    uint32_t sample_rate = 0;
    uint16_t block_align = 0;      // bytes of one frame in the file
    uint16_t bits_per_sample = 0;
    const uint8_t* data = nullptr; // the "data" chunk, inside the caller's buffer
    uint32_t data_size = 0;
};

// False when the header is not "RIFF"...."WAVE", "fmt " or "data" is missing, "fmt " is
// shorter than 16 bytes, or a chunk runs past the end.
bool parse_wav(const uint8_t* bytes, size_t size, WavSound& out);

// The data as interleaved signed 16-bit samples with `channels` channels (the first one or
// two channels of each frame). Sample sizes of 8 (unsigned), 16, 24 and 32 bits are read;
// false for any other size, or when a frame is too short for its channels.
bool wav_to_s16(const WavSound& wav, std::vector<int16_t>& out);

}  // namespace qnb
