// The polygon builder's vertex list.
#include "runtime/gfx2d/polygon_builder.h"

#include "runtime/gfx2d/render_state.h"

namespace qnb {

namespace {
// Room for a few hundred vertices before the first growth; the array is reused across polygons.
constexpr size_t kInitialVertices = 256;
}  // namespace

// Reserving before clearing keeps one allocation across polygons.
void PolygonBuilder::begin(const SpriteSlot* slot, int32_t mode) {
    if (vertices_.capacity() < kInitialVertices) vertices_.reserve(kInitialVertices);
    vertices_.clear();
    mode_ = mode;
    vertex_colours_ = false;
    new_strip_ = false;
    textured_ = slot != nullptr;
    if (slot != nullptr) {
        // u = tx / tex_width. v is flipped against the image height: for a 64-row image in a
        // 128-row texture, ty 0 gives v 0.5 and ty 64 gives v 0.
        inv_tex_width_ = 1.0f / float(slot->tex_width);
        inv_tex_height_ = 1.0f / float(slot->tex_height);
        image_height_ = float(slot->height);
    } else {
        inv_tex_width_ = inv_tex_height_ = image_height_ = 0.0f;
    }
}

void PolygonBuilder::vertex(double x, double y, double tx, double ty, int32_t colour, int32_t colour_key,
                            float alpha_level) {
    PolygonVertex p{};
    p.x = float(x);
    p.y = float(y);
    if (textured_) {
        p.u = float(tx) * inv_tex_width_;
        p.v = (image_height_ - float(ty)) * inv_tex_height_;
    }
    // Plain white leaves vertex_colours_ as it was, so one coloured vertex switches it on for the
    // whole polygon.
    if (colour == 0xFFFFFF) {
        p.red = p.green = p.blue = 255;
    } else {
        p.red = uint8_t(colour & 0xFF);
        p.green = uint8_t((colour >> 8) & 0xFF);
        p.blue = uint8_t((colour >> 16) & 0xFF);
        vertex_colours_ = true;
    }
    p.alpha = primitive_alpha(colour, colour_key, alpha_level);
    vertices_.push_back(p);
    // The first vertex after new_strip is stored twice. Strips A B C and D E become A B C C D D E,
    // and the triangles between them have no area.
    if (new_strip_) {
        vertices_.push_back(p);
        new_strip_ = false;
    }
}

void PolygonBuilder::new_strip() {
    // With no vertex yet, or a join already pending, nothing is added, so repeated calls add one
    // duplicate at most.
    if (vertices_.empty() || new_strip_) return;
    vertices_.push_back(vertices_.back());
    new_strip_ = true;
}

// A function-local static, built on first use.
PolygonBuilder& polygon_builder() {
    static PolygonBuilder builder;
    return builder;
}

}  // namespace qnb
