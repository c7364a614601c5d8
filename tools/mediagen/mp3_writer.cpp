// Constant bit rate with the encoder's info frame at the front, so players know the exact
// length and skip the encoder's padding.
#include "mp3_writer.h"

#include <lame/lame.h>

#include <cstdio>
#include <memory>

#include "synth.h"

namespace mediagen {

bool write_mp3(const std::string& path, const std::vector<float>& samples, int kbps) {
    std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
    if (!lame) return false;
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), kbps);
    // Quality 7 is several times faster than the default and plenty for synthesized music.
    lame_set_quality(lame.get(), 7);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) return false;

    std::vector<unsigned char> mp3;
    const size_t chunk = 8192;
    std::vector<unsigned char> buffer(chunk * 5 / 4 + 7200);
    for (size_t pos = 0; pos < samples.size(); pos += chunk) {
        const int count = int(std::min(chunk, samples.size() - pos));
        const int bytes = lame_encode_buffer_ieee_float(lame.get(), samples.data() + pos, samples.data() + pos,
                                                        count, buffer.data(), int(buffer.size()));
        if (bytes < 0) return false;
        mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);
    }
    const int tail = lame_encode_flush(lame.get(), buffer.data(), int(buffer.size()));
    if (tail < 0) return false;
    mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + tail);

    // The info frame replaces the placeholder frame the encoder reserved at the start.
    unsigned char tag[4096];
    const size_t tag_size = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    if (tag_size > 0 && tag_size <= mp3.size()) std::copy(tag, tag + tag_size, mp3.begin());

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(mp3.data(), 1, mp3.size(), file) == mp3.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace mediagen
