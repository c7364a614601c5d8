// WAV files for sound effects: the chunk walk and the sample conversion.
#include <cstdlib>
#include <vector>

#include "runtime/audio/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qnb::WavSound wav;
    if (!qnb::parse_wav(data, size, wav)) return 0;
    // The data chunk must lie inside the caller's buffer.
    if (wav.data_size > 0 && (wav.data < data || wav.data + wav.data_size > data + size)) std::abort();
    std::vector<int16_t> samples;
    if (qnb::wav_to_s16(wav, samples) && wav.channels != 0 && samples.size() % wav.channels != 0) {
        std::abort();
    }
    return 0;
}
