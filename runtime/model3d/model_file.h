// The engine's own model files (".qnm"): keyframe meshes whose frames share one vertex count,
// each vertex with a position, a table normal, a texture coordinate and a colour.
//
// Layout, little-endian, no padding:
//   u32 magic 0x00C6B317, f64 version (written 2.0, read 1.02..2.0),
//   i32 frame count F, i32 colour count C, i32 texture-coordinate count T,
//   C x u32 colour values 0x00BBGGRR (0xFFFFFFFC and above: white),
//   T x (f32 u, f32 v): vertex k of every frame takes pair k,
//   F frames.
// A version 2.0 frame: i32 vertex count n, then n x (f32 x, f32 y, f32 z, u8 normal index,
// u8 colour index), 14 bytes a vertex.
// An older frame (1.02 up to 2.0): i32 vertex count n, f32 scale x, y, z, f32 offset x, y, z,
// then n packed 5-byte records (u8 x, u8 y, u8 z, u8 normal index, u8 colour index); a
// position is byte * scale + offset per axis, and the stored v coordinate is negated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/core/rt_string.h"

namespace qnb {

constexpr uint32_t kModelMagic = 0x00C6B317u;
constexpr double kModelVersion = 2.0;
constexpr double kOldestModelVersion = 1.02;

struct ModelVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;  // unit normal (a table vector after reading)
    float u = 0, v = 0;
    uint32_t colour_value = 0;     // the colour table's entry
    uint8_t colour_index = 0;
    float red = 0, green = 0, blue = 0, alpha = 0;
};

struct Model {
    std::vector<std::vector<ModelVertex>> frames;  // frame 0 is the reference
    std::vector<uint32_t> colours;                 // the colour table
    std::vector<float> texture_coords;             // u, v pairs of frame 0's vertices
    int32_t frame_count() const { return int32_t(frames.size()); }
    void clear() { frames.clear(); colours.clear(); texture_coords.clear(); }
};

enum class ModelReadResult {
    kRead,          // the model is filled
    kOtherFormat,   // no model magic: belongs to another model reader; nothing logged
    kFailed,        // wrong version (logged), or counts and sizes that run past the data
};

// Reads a model from bytes. On any failure the model is left empty. A colour index beyond
// the colour table reads as white; a normal index beyond the table as a zero normal.
ModelReadResult decode_model(const uint8_t* data, size_t size, Model& model);
// Reads a model file through the file layer (disk files, memory files, pack members).
ModelReadResult read_model_file(const RtString& name, Model& model);

// The version 2.0 bytes of a model: T is frame 0's vertex count, normals become table indices.
std::vector<uint8_t> encode_model(const Model& model);
// Writes the file; false when it cannot be written completely.
bool write_model_file(const RtString& name, const Model& model);

}  // namespace qnb
