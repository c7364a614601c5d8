// Reading and writing model files.
#include "runtime/model3d/model_file.h"

#include <cstring>

#include "runtime/core/diagnostics.h"
#include "runtime/files/disk_file.h"
#include "runtime/files/name_resolution.h"
#include "runtime/model3d/normal_table.h"

namespace qnb {

namespace {

// A bounded little-endian reader: every read checks the bytes left, so a short or lying
// file can never make the parser read past its data.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t left() const { return size_ - at_; }
    bool u8(uint8_t& out) { return take(&out, 1); }
    bool u32(uint32_t& out) {
        uint8_t b[4];
        if (!take(b, 4)) return false;
        // Assembles the bytes little-endian: the bytes 01 02 03 04 give 0x04030201.
        out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool i32(int32_t& out) {
        uint32_t v;
        if (!u32(v)) return false;
        out = int32_t(v);
        return true;
    }
    bool f32(float& out) {
        uint32_t v;
        if (!u32(v)) return false;
        std::memcpy(&out, &v, 4);
        return true;
    }
    bool f64(double& out) {
        uint32_t low, high;
        if (!u32(low) || !u32(high)) return false;
        // The low word comes first in the data; the high word is shifted into the top 32 bits.
        uint64_t bits = uint64_t(high) << 32 | low;
        std::memcpy(&out, &bits, 8);
        return true;
    }

private:
    // Either all n bytes are copied and the position advances, or nothing changes and false is
    // returned.
    bool take(void* out, size_t n) {
        if (left() < n) return false;
        std::memcpy(out, data_ + at_, n);
        at_ += n;
        return true;
    }
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A little-endian writer into a buffer sized beforehand for everything it will hold.
class ByteWriter {
public:
    // No bounds are checked, so the caller must size the buffer for everything written, as
    // encode_model does.
    explicit ByteWriter(uint8_t* out) : at_(out) {}
    void u8(uint8_t v) { *at_++ = v; }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) *at_++ = uint8_t(v >> (8 * i));
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        u32(uint32_t(bits));
        u32(uint32_t(bits >> 32));
    }

private:
    uint8_t* at_;
};

constexpr uint32_t kWhiteFrom = 0xFFFFFFFCu;

void set_colour(ModelVertex& vertex, const std::vector<uint32_t>& colours) {
    // An index outside the table has no colour of its own: it reads as white.
    const uint32_t value = vertex.colour_index < colours.size() ? colours[vertex.colour_index] : 0xFFFFFFFFu;
    vertex.colour_value = value;
    if (value >= kWhiteFrom) {
        vertex.red = vertex.green = vertex.blue = vertex.alpha = 1.0f;
    } else {
        // Values are packed as 0x00BBGGRR. For example, 0x00336699 gives red 153/255 = 0.6, green
        // 102/255 = 0.4 and blue 51/255 = 0.2, with alpha always 1.
        vertex.red = float(value & 0xFF) / 255.0f;
        vertex.green = float(value >> 8 & 0xFF) / 255.0f;
        vertex.blue = float(value >> 16 & 0xFF) / 255.0f;
        vertex.alpha = 1.0f;
    }
}

void set_normal(ModelVertex& vertex, uint8_t index) {
    if (index >= kModelNormalCount) return;  // stays a zero normal
    vertex.nx = kModelNormals[index][0];
    vertex.ny = kModelNormals[index][1];
    vertex.nz = kModelNormals[index][2];
}

bool read_frames(ByteReader& in, int32_t frame_count, bool current_layout, Model& model) {
    // A vertex takes 14 bytes in version 2.0 (three f32 and two u8) and 5 bytes in older versions.
    // An older frame also carries 24 bytes of scale and offset.
    const size_t vertex_bytes = current_layout ? 14 : 5;
    const size_t header_bytes = current_layout ? 0 : 24;
    for (int32_t f = 0; f < frame_count; ++f) {
        int32_t n = 0;
        if (!in.i32(n) || n < 0) return false;
        // The count must fit in the bytes that are left before anything is allocated.
        if (in.left() < header_bytes || (in.left() - header_bytes) / vertex_bytes < size_t(n)) return false;
        float scale[3] = {0, 0, 0}, offset[3] = {0, 0, 0};
        if (!current_layout) {
            // These results go unchecked because the size test above already guaranteed the bytes.
            for (float& s : scale) in.f32(s);
            for (float& o : offset) in.f32(o);
        }
        std::vector<ModelVertex> vertices(static_cast<size_t>(n));
        for (int32_t k = 0; k < n; ++k) {
            ModelVertex& vertex = vertices[size_t(k)];
            uint8_t normal = 0;
            if (current_layout) {
                in.f32(vertex.x);
                in.f32(vertex.y);
                in.f32(vertex.z);
            } else {
                uint8_t packed[3] = {};  // a short read leaves zeros
                for (uint8_t& p : packed) in.u8(p);
                // For example, a packed byte of 200 with scale 0.5 and offset -10 gives 200 * 0.5
                // - 10 = 90.
                vertex.x = float(packed[0]) * scale[0] + offset[0];
                vertex.y = float(packed[1]) * scale[1] + offset[1];
                vertex.z = float(packed[2]) * scale[2] + offset[2];
            }
            in.u8(normal);
            in.u8(vertex.colour_index);
            set_normal(vertex, normal);
            // Colours and texture coordinates come from tables read before the frames, so
            // decode_model must fill those tables first.
            set_colour(vertex, model.colours);
            // Only vertices that have a coordinate pair get u and v; the rest keep 0.
            if (size_t(k) < model.texture_coords.size() / 2) {
                vertex.u = model.texture_coords[2 * size_t(k)];
                vertex.v = model.texture_coords[2 * size_t(k) + 1];
                if (!current_layout) vertex.v = -vertex.v;
            }
        }
        model.frames.push_back(std::move(vertices));
    }
    return true;
}

}  // namespace

ModelReadResult decode_model(const uint8_t* data, size_t size, Model& model) {
    // Clearing first means an early failure leaves the model empty.
    model.clear();
    ByteReader in(data, size);
    uint32_t magic = 0;
    // A missing or different magic is reported as another format, without logging, so the caller
    // can try other readers.
    if (!in.u32(magic) || magic != kModelMagic) return ModelReadResult::kOtherFormat;
    double version = 0;
    int32_t frames = 0, colours = 0, coords = 0;
    if (!in.f64(version) || !in.i32(frames) || !in.i32(colours) || !in.i32(coords)) return ModelReadResult::kFailed;
    // The negated test also rejects a NaN version, because every comparison with NaN is false.
    if (!(version >= kOldestModelVersion && version <= kModelVersion)) {
        write_log_format("Wrong .qnm version: %.2f. Can use 1.02-%.2f\n", version, kModelVersion);
        return ModelReadResult::kFailed;
    }
    // Counts are checked against the bytes left before any table is allocated.
    if (frames < 0 || colours < 0 || coords < 0 || in.left() / 4 < size_t(colours)) return ModelReadResult::kFailed;
    model.colours.resize(size_t(colours));
    for (uint32_t& c : model.colours) in.u32(c);
    // Each coordinate pair takes 8 bytes. The colour table is already filled at this point, so
    // this failure must clear the model.
    if (in.left() / 8 < size_t(coords)) {
        model.clear();
        return ModelReadResult::kFailed;
    }
    model.texture_coords.resize(2 * size_t(coords));
    for (float& t : model.texture_coords) in.f32(t);
    // Every frame needs at least its 4-byte count.
    if (in.left() / 4 < size_t(frames) ||
        !read_frames(in, frames, version == kModelVersion, model)) {
        model.clear();
        return ModelReadResult::kFailed;
    }
    return ModelReadResult::kRead;
}

ModelReadResult read_model_file(const RtString& name, Model& model) {
    model.clear();
    std::vector<uint8_t> bytes;
    if (!read_whole_file(name, bytes)) return ModelReadResult::kFailed;
    return decode_model(bytes.data(), bytes.size(), model);
}

std::vector<uint8_t> encode_model(const Model& model) {
    // The coordinate count written is frame 0's vertex count, and the pairs come from frame 0's u
    // and v; the u and v of other frames are not stored.
    const size_t reference = model.frames.empty() ? 0 : model.frames[0].size();
    // The header takes 24 bytes (magic 4, version 8, three counts 12), plus 4 per colour, 8 per
    // coordinate pair, and 4 + 14 per vertex for each frame. For example, one 3-vertex frame with
    // 2 colours gives 24 + 8 + 24 + 4 + 42 = 102 bytes.
    size_t total = 24 + model.colours.size() * 4 + reference * 8;
    for (const auto& frame : model.frames) total += 4 + frame.size() * 14;
    std::vector<uint8_t> bytes(total);
    ByteWriter out(bytes.data());
    out.u32(kModelMagic);
    out.f64(kModelVersion);
    out.i32(int32_t(model.frames.size()));
    out.i32(int32_t(model.colours.size()));
    out.i32(int32_t(reference));
    for (uint32_t c : model.colours) out.u32(c);
    for (size_t k = 0; k < reference; ++k) {
        out.f32(model.frames[0][k].u);
        out.f32(model.frames[0][k].v);
    }
    for (const auto& frame : model.frames) {
        out.i32(int32_t(frame.size()));
        for (const ModelVertex& vertex : frame) {
            out.f32(vertex.x);
            out.f32(vertex.y);
            out.f32(vertex.z);
            // Only the nearest table index is stored, so reading the file back gives the table
            // vector rather than the original normal.
            out.u8(nearest_normal_index(vertex.nx, vertex.ny, vertex.nz));
            out.u8(vertex.colour_index);
        }
    }
    return bytes;
}

bool write_model_file(const RtString& name, const Model& model) {
    std::vector<uint8_t> bytes = encode_model(model);
    DiskFile file;
    if (!file.open_new(name.c_str())) return false;
    // The whole buffer is written at offset 0 in one call.
    return file.write_at(0, bytes.data(), bytes.size());
}

}  // namespace qnb
