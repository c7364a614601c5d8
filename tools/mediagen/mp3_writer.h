// MP3 encoding of a mono float track through libmp3lame.
#pragma once

#include <string>
#include <vector>

namespace mediagen {

// Encodes the samples (mono, -1..1, at kSampleRate) and writes the file. False on failure.
bool write_mp3(const std::string& path, const std::vector<float>& samples, int kbps);

}  // namespace mediagen
