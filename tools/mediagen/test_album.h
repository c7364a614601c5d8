// The test album: the same files as the real album, but with tracks of a second or two and
// pictures of one flat colour each, so end-to-end tests run quickly and can tell every screen
// apart by a few pixels. Colours are R + G*256 + B*65536.
#pragma once

#include <cstdint>

namespace mediagen::test_album {

inline constexpr uint32_t kTrackColour[13] = {
    0x0000C0, 0x00C000, 0xC00000, 0x00C0C0, 0xC000C0, 0xC0C000, 0x0060C0,
    0xC06000, 0x60C000, 0xC00060, 0x00C060, 0x6000C0, 0x808080,
};
inline constexpr uint32_t kTitleColour = 0x204060;      // "16.jpg"
inline constexpr uint32_t kGreetingsColour = 0xE0E0E0;  // "Greetings.jpg"
inline constexpr uint32_t kFunnyColour = 0x40A0F0;      // "funny.jpg"
inline constexpr double kDefaultSeconds = 2.0;

}  // namespace mediagen::test_album
