// The channel table: eight channels, each reading a disk file or a memory block, or writing
// a disk file. The runtime counts every channel's position itself.
#include "runtime/files/file_channels.h"

#include <cstring>
#include <memory>
#include <new>

#include "runtime/core/last_error.h"
#include "runtime/core/program_end.h"
#include "runtime/files/disk_file.h"
#include "runtime/files/file_system.h"
#include "runtime/files/memory_file.h"
#include "runtime/files/name_resolution.h"

namespace qnb {

namespace {

struct Channel {
    DiskFile disk;
    const uint8_t* memory = nullptr;
    // Holds a decompressed pack member alive while the channel reads it, even after the
    // next resolution has moved on.
    std::shared_ptr<const std::vector<uint8_t>> block;
    int64_t size = 0;
    int64_t position = 0;

    bool is_open() const { return disk.is_open() || memory != nullptr; }
    void close() {
        disk.close();
        memory = nullptr;
        block.reset();
        size = 0;
        position = 0;
    }
};

Channel g_channels[kFileChannels];

bool valid_channel(int32_t channel) { return channel >= 0 && channel < kFileChannels; }

// The channel, or null after ending the program for a number outside the table.
Channel* channel_or_end(int32_t channel) {
    if (valid_channel(channel)) return &g_channels[channel];
    set_last_error(kErrOutOfMemory);
    end_program();
    return nullptr;
}

void fail_io() {
    set_last_error(kErrNoSuchFile);
    end_program();
}

// Fills dst with n bytes from the channel. A memory block that ends inside the value gives
// what is left (the rest stays zero); a read exactly at the end yields zero and steps past
// the end, so a loop that reads until failure stops instead of spinning on zeros.
bool read_raw(int32_t number, void* dst, size_t n) {
    std::memset(dst, 0, n);
    Channel* channel = channel_or_end(number);
    if (channel == nullptr) return false;
    if (channel->memory != nullptr) {
        if (channel->position > channel->size) {
            fail_io();
            return false;
        }
        size_t left = size_t(channel->size - channel->position);
        size_t take = left < n ? left : n;
        std::memcpy(dst, channel->memory + channel->position, take);
        channel->position += int64_t(take > 0 ? take : n);
        return true;
    }
    if (!channel->disk.is_open() || channel->disk.read_at(channel->position, dst, n) != n) {
        fail_io();
        return false;
    }
    channel->position += int64_t(n);
    return true;
}

void write_raw(int32_t number, const void* src, size_t n) {
    Channel* channel = channel_or_end(number);
    if (channel == nullptr) return;
    if (!channel->disk.is_open() || !channel->disk.write_at(channel->position, src, n)) {
        fail_io();
        return;
    }
    channel->position += int64_t(n);
    // Keeps seeking from the end and end_of_file right for a file being written.
    if (channel->position > channel->size) channel->size = channel->position;
}

template <typename T>
T read_le(int32_t channel) {
    uint8_t bytes[sizeof(T)];
    read_raw(channel, bytes, sizeof bytes);
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t(bytes[i]) << (8 * i);
    return T(v);
}

void write_le(int32_t channel, uint64_t value, size_t width) {
    uint8_t bytes[8];
    for (size_t i = 0; i < width; ++i) bytes[i] = uint8_t(value >> (8 * i));
    write_raw(channel, bytes, width);
}

// Scans the next line of a memory block or disk file into `line` (at most kMaxLineBytes).
// Returns false when no data is left.
bool scan_line(Channel* channel, char* line, size_t* length) {
    size_t taken = 0;
    bool found_feed = false;
    int64_t consumed = 0;
    if (channel->memory != nullptr) {
        if (channel->position >= channel->size) return false;
        size_t left = size_t(channel->size - channel->position);
        const uint8_t* start = channel->memory + channel->position;
        size_t limit = left < size_t(kMaxLineBytes) ? left : size_t(kMaxLineBytes);
        const void* feed = std::memchr(start, '\n', limit);
        if (feed != nullptr) {
            taken = size_t(static_cast<const uint8_t*>(feed) - start);
            found_feed = true;
        } else {
            taken = limit;
        }
        std::memcpy(line, start, taken);
        consumed = int64_t(taken + (found_feed ? 1 : 0));
    } else {
        if (!channel->disk.is_open()) return false;
        // Read through the disk cache until a line feed or the line limit; only the line and
        // its line feed are consumed, the bytes looked at beyond it are left for the next read.
        while (taken < size_t(kMaxLineBytes)) {
            const uint8_t* bytes = nullptr;
            size_t available = channel->disk.peek_at(channel->position + int64_t(taken), &bytes);
            if (available == 0) break;
            size_t room = size_t(kMaxLineBytes) - taken;
            size_t look = available < room ? available : room;
            const void* feed = std::memchr(bytes, '\n', look);
            size_t part = feed != nullptr ? size_t(static_cast<const uint8_t*>(feed) - bytes) : look;
            std::memcpy(line + taken, bytes, part);
            taken += part;
            if (feed != nullptr) {
                found_feed = true;
                break;
            }
        }
        if (taken == 0 && !found_feed) return false;
        consumed = int64_t(taken + (found_feed ? 1 : 0));
    }
    channel->position += consumed;
    if (found_feed && taken > 0 && line[taken - 1] == '\r') --taken;
    *length = taken;
    return true;
}

}  // namespace

int32_t open_file(int32_t number, const RtString& name, int32_t mode) {
    clear_last_error();
    if (!valid_channel(number)) {
        set_last_error(kErrOutOfMemory);
        return 0;
    }
    Channel& channel = g_channels[number];
    channel.close();
    if (mode >= 1) {
        RtString resolved = resolve_name(name, true);
        if (resolved.empty()) {
            set_last_error(kErrNoSuchFile);
            return 0;
        }
        const uint8_t* data = nullptr;
        size_t size = 0;
        if (parse_memory_file_name(resolved, &data, &size)) {
            channel.block = resolved_member_block(resolved);
            channel.memory = data;
            channel.size = int64_t(size);
            return 1;
        }
        if (!channel.disk.open_read(system_path(resolved).c_str())) {
            set_last_error(kErrNoSuchFile);
            return 0;
        }
        channel.size = channel.disk.size();
        return 1;
    }
    // Memory files are read-only.
    if (name.empty() || is_memory_file_name(name)) {
        set_last_error(kErrNoSuchFile);
        return 0;
    }
    RtString path = system_path(name);
    bool opened = mode == 0 ? channel.disk.open_new(path.c_str()) : channel.disk.open_append(path.c_str());
    if (!opened) {
        set_last_error(kErrNoSuchFile);
        return 0;
    }
    channel.size = channel.disk.size();
    channel.position = mode == 0 ? 0 : channel.size;
    return 1;
}

void close_file(int32_t number) {
    clear_last_error();
    Channel* channel = channel_or_end(number);
    if (channel != nullptr) channel->close();
}

void close_all_files() {
    for (Channel& channel : g_channels) channel.close();
}

int32_t read_int8(int32_t channel) { return int8_t(read_le<uint8_t>(channel)); }
int32_t read_uint8(int32_t channel) { return read_le<uint8_t>(channel); }
int32_t read_int16(int32_t channel) { return int16_t(read_le<uint16_t>(channel)); }
int32_t read_uint16(int32_t channel) { return read_le<uint16_t>(channel); }
int32_t read_int32(int32_t channel) { return int32_t(read_le<uint32_t>(channel)); }
uint32_t read_uint32(int32_t channel) { return read_le<uint32_t>(channel); }

double read_float32(int32_t channel) {
    uint32_t bits = read_le<uint32_t>(channel);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double read_float64(int32_t channel) {
    uint64_t bits = read_le<uint64_t>(channel);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

RtString read_bytes(int32_t number, int32_t count) {
    Channel* channel = channel_or_end(number);
    if (channel == nullptr || count <= 0) return RtString();
    // A disk read that cannot be satisfied fails before any memory is set aside for it.
    if (channel->memory == nullptr &&
        (!channel->disk.is_open() || channel->position + int64_t(count) > channel->disk.size())) {
        fail_io();
        return RtString();
    }
    RtString bytes;
    try {
        bytes.reserve(uint32_t(count), false);
    } catch (const std::bad_alloc&) {
        set_last_error(kErrOutOfMemory);
        end_program();
        return RtString();
    }
    if (!read_raw(number, bytes.data(), size_t(count))) return RtString();
    bytes.set_length(uint32_t(count));
    return bytes;
}

RtString read_line(int32_t number) {
    Channel* channel = channel_or_end(number);
    if (channel == nullptr) return RtString();
    char line[kMaxLineBytes + 1];
    size_t length = 0;
    if (!scan_line(channel, line, &length)) {
        fail_io();
        return RtString();
    }
    return RtString(line, uint32_t(length));
}

double read_line_number(int32_t channel) { return text_to_number(read_line(channel)); }
int32_t read_line_int(int32_t channel) { return text_to_int(read_line(channel)); }

void write_int8(int32_t channel, int64_t value) { write_le(channel, uint64_t(value), 1); }
void write_uint8(int32_t channel, int64_t value) { write_le(channel, uint64_t(value), 1); }
void write_int16(int32_t channel, int64_t value) { write_le(channel, uint64_t(value), 2); }
void write_uint16(int32_t channel, int64_t value) { write_le(channel, uint64_t(value), 2); }
void write_int32(int32_t channel, int64_t value) { write_le(channel, uint64_t(value), 4); }
void write_uint32(int32_t channel, int64_t value) { write_le(channel, uint64_t(value), 4); }

void write_float32(int32_t channel, double value) {
    float f = float(value);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    write_le(channel, bits, 4);
}

void write_float64(int32_t channel, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    write_le(channel, bits, 8);
}

void write_bytes(int32_t channel, const RtString& bytes) {
    if (bytes.empty()) {
        channel_or_end(channel);
        return;
    }
    write_raw(channel, bytes.c_str(), bytes.length());
}

void write_line(int32_t channel, const RtString& text) {
    RtString line(text);
    line.append("\r\n", 2);
    write_raw(channel, line.c_str(), line.length());
}

int64_t file_position(int32_t number) {
    Channel* channel = channel_or_end(number);
    return channel != nullptr ? channel->position : 0;
}

void seek_file(int32_t number, int64_t distance, int32_t origin) {
    Channel* channel = channel_or_end(number);
    if (channel == nullptr) return;
    int64_t base = origin == 1 ? channel->position : origin == 2 ? channel->size : 0;
    int64_t target = base + distance;
    channel->position = target < 0 ? 0 : target;
}

int32_t end_of_file(int32_t number) {
    Channel* channel = channel_or_end(number);
    if (channel == nullptr) return 1;
    return channel->position >= channel->size ? 1 : 0;
}

}  // namespace qnb
