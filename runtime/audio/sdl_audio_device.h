// The one mixer device that music, sound effects and movie sound share. When no audio device
// can be opened (servers, CI) SDL's "dummy" driver is used instead, so playback time still
// advances and programs behave the same, silently.
#pragma once

namespace qnb {

// Opens the mixer at 44,100 Hz, 16-bit stereo, once; later calls return the same answer.
bool open_audio_device();
// Closes the mixer (teardown); the next open starts afresh.
void close_audio_device();
bool audio_device_is_open();
// The device's output format as opened.
int audio_device_rate();
int audio_device_channels();
// Time the device's buffer holds: what the mixer has produced runs ahead of what is heard by
// this much.
double audio_buffer_latency_ms();

}  // namespace qnb
