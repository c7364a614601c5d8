// Loading pictures into sprite slots on a real OpenGL context: slot sizes, texture layout,
// the mipmapped copy, normal maps, memory files, arrays, and failures.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "draw_fixture.h"
#include "image_fixtures.h"
#include "runtime/core/last_error.h"
#include "runtime/files/memory_file.h"
#include "runtime/gfx2d/collision.h"
#include "runtime/gfx2d/grab.h"
#include "runtime/gfx2d/image_decoder.h"
#include "runtime/gfx2d/image_encoder.h"
#include "runtime/gfx2d/sprite_commands.h"
#include "runtime/gfx2d/texture_gl.h"
#include "texture_reference.h"

namespace qnb {
namespace {

namespace fs = std::filesystem;
using testing::DrawTest;
using testing::Rgba;

class SpriteLoading : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        dir_ = fs::temp_directory_path() / ("qnb_sprites_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        for (int32_t id : loaded_) free_sprite(id);
        fs::remove_all(dir_);
        DrawTest::TearDown();
    }

    // Writes a picture given per pixel (top row first) as a BMP and returns its name.
    RtString write_bmp(const char* leaf, int w, int h, const std::function<uint32_t(int, int)>& rgb) {
        fixtures::BmpSpec spec;
        spec.width = w;
        spec.height = h;
        for (int y = h - 1; y >= 0; --y) {
            std::vector<uint8_t> row;
            for (int x = 0; x < w; ++x) {
                uint32_t c = rgb(x, y);  // 0xRRGGBB
                row.push_back(uint8_t(c));
                row.push_back(uint8_t(c >> 8));
                row.push_back(uint8_t(c >> 16));
            }
            spec.file_rows.push_back(row);
        }
        std::vector<uint8_t> file = fixtures::make_bmp(spec);
        std::ofstream(dir_ / leaf, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        return RtString((dir_ / leaf).string());
    }

    void load(const RtString& name, int32_t id) {
        load_sprite(name, id);
        loaded_.push_back(id);
    }

    // Level `level` of a texture, rows bottom-up, as 0xRRGGBBAA.
    std::vector<uint32_t> texels(uint32_t texture, int level, int* w = nullptr, int* h = nullptr) {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint tw = 0, th = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &tw);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &th);
        std::vector<uint8_t> bytes(size_t(tw) * size_t(th) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (!bytes.empty()) glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        std::vector<uint32_t> out;
        for (size_t i = 0; i < bytes.size(); i += 4)
            out.push_back(uint32_t(bytes[i]) << 24 | uint32_t(bytes[i + 1]) << 16 | uint32_t(bytes[i + 2]) << 8 | bytes[i + 3]);
        if (w) *w = tw;
        if (h) *h = th;
        return out;
    }

    fs::path dir_;
    std::vector<int32_t> loaded_;
};

TEST_F(SpriteLoading, SlotSizesFollowThePowerOfTwoRule) {
    struct Case { int w, h, tw, th; float u, v; };
    for (Case c : {Case{1, 1, 16, 16, 0.0625f, 0.0625f}, {17, 16, 32, 16, 17.0f / 32, 1.0f}, {100, 60, 128, 64, 0.78125f, 0.9375f}}) {
        load(write_bmp("s.bmp", c.w, c.h, [](int, int) { return 0x102030u; }), 5);
        const SpriteSlot& slot = sprite(5);
        EXPECT_EQ(last_error().code, 0u);
        EXPECT_EQ(slot.width, c.w);
        EXPECT_EQ(slot.height, c.h);
        EXPECT_EQ(slot.tex_width, c.tw);
        EXPECT_EQ(slot.tex_height, c.th);
        EXPECT_FLOAT_EQ(slot.u_max, c.u);
        EXPECT_FLOAT_EQ(slot.v_max, c.v);
        EXPECT_NE(slot.texture, 0u);
        int32_t w = 0, h = 0;
        get_sprite_size(5, w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(get_sprite_texture(5), int32_t(slot.texture));
    }
}

TEST_F(SpriteLoading, TextureHoldsTheBottomRowFirstAndDrawsPixelExact) {
    auto colour = [](int x, int y) { return uint32_t(40 + 10 * x) << 16 | uint32_t(40 + 10 * y) << 8 | 0xC8; };
    load(write_bmp("p.bmp", 5, 3, colour), 1);
    std::vector<uint32_t> t = texels(sprite(1).texture, 0);
    ASSERT_EQ(t.size(), 256u);
    EXPECT_EQ(t[0], (colour(0, 2) << 8) | 0xFF);           // texel row 0: the image's last row
    EXPECT_EQ(t[2 * 16 + 4], (colour(4, 0) << 8) | 0xFF);  // texel row 2: its first row
    EXPECT_EQ(t[5], 0u);                                   // right of the image
    EXPECT_EQ(t[3 * 16], 0u);                              // above it
    set_smoothing(false);
    draw_sprite(1, 7, 9);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            uint32_t c = colour(x, y);
            EXPECT_EQ(pixel(7 + x, 9 + y), (Rgba{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255})) << x << "," << y;
        }
}

TEST_F(SpriteLoading, TheMipmappedCopyIsSquareWithWeightedLevels) {
    // 32 x 16, left half 90, right half 0 in red: squaring averages pairs, so level 0 is 16 x 16.
    load(write_bmp("m.bmp", 32, 16, [](int x, int) { return x < 16 ? 0x5A0000u : 0u; }), 2);
    ASSERT_NE(mipmapped_sprite_texture(2), 0u);
    int w = 0, h = 0;
    std::vector<uint32_t> level0 = texels(sprite(2).mip_texture, 0, &w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(level0[0] >> 24, 90u);
    EXPECT_EQ(level0[15] >> 24, 0u);
    std::vector<uint32_t> level1 = texels(sprite(2).mip_texture, 1, &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(level1[0] >> 24, 90u);
    // The chain ends at 1 x 1.
    texels(sprite(2).mip_texture, 4, &w, &h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    glBindTexture(GL_TEXTURE_2D, sprite(2).mip_texture);
    GLint min_filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
    EXPECT_EQ(min_filter, GL_LINEAR_MIPMAP_LINEAR);
}

// The texels of a reference level as the texels() helper reads them back.
std::vector<uint32_t> packed(const reference::Texels& t) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < t.bytes.size(); i += 4)
        out.push_back(uint32_t(t.bytes[i]) << 24 | uint32_t(t.bytes[i + 1]) << 16 | uint32_t(t.bytes[i + 2]) << 8 |
                      t.bytes[i + 3]);
    return out;
}

TEST_F(SpriteLoading, TextureAndEveryMipLevelMatchThePlainPipelineByteForByte) {
    // JPEGs of odd sizes (decoded to RGBA directly), a keyed BMP (edge bleeding) and a wide
    // picture (squaring before the chain), each checked level by level against the plain loops.
    // All go into one slot in turn: the second picture has the first one's size (its rows go
    // into the old texture), the third another size in a texture of the same size (the old
    // picture's texels around it must go).
    auto noise = [](int x, int y) { return uint32_t(x * 2654435761u ^ y * 40503u) & 0xFFFFFFu; };
    auto smooth = [](int x, int y) { return uint32_t(x * 3 % 256) << 16 | uint32_t(y * 5 % 256) << 8 | 0x40u; };
    struct Picture { std::string leaf; int w, h; bool jpeg; uint32_t salt; };
    const Picture pictures[] = {{"a.jpg", 37, 23, true, 0},       {"e.jpg", 37, 23, true, 0x5A3C00},
                                {"c.bmp", 45, 19, false, 0},      {"b.jpg", 130, 70, true, 0},
                                {"d.bmp", 70, 9, false, 0},       {"f.bmp", 70, 9, false, 0x0000C0}};
    render_state().colour_key = kDefaultColourKey;  // R 255, G 0, B 128
    for (const Picture& picture : pictures) {
        PixelImage source;
        ASSERT_TRUE(source.resize(picture.w, picture.h));
        for (int y = 0; y < picture.h; ++y)
            for (int x = 0; x < picture.w; ++x) {
                // Scattered and clustered key-coloured pixels, transparent once loaded.
                const bool keyed = (x * 7 + y * 3) % 11 == 0 || (x > 20 && x < 26 && y > 2 && y < 6);
                const uint32_t c = keyed ? 0xFF0080u : (picture.w == 45 ? noise : smooth)(x, y) ^ picture.salt;
                uint8_t* p = source.at(x, y);
                p[0] = uint8_t(c >> 16);
                p[1] = uint8_t(c >> 8);
                p[2] = uint8_t(c);
                p[3] = 255;
            }
        RtString name;
        PixelImage expected_image;
        if (picture.jpeg) {
            std::vector<uint8_t> file;
            ASSERT_TRUE(encode_jpeg(source, file));
            std::ofstream(dir_ / picture.leaf, std::ios::binary)
                .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
            name = RtString((dir_ / picture.leaf).string());
            ASSERT_TRUE(reference::decode_jpeg(file, expected_image));
        } else {
            name = write_bmp(picture.leaf.c_str(), picture.w, picture.h, [&](int x, int y) {
                const uint8_t* p = source.at(x, y);
                return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            });
            ASSERT_TRUE(decode_image(name, expected_image, render_state().colour_key));
        }
        ASSERT_FALSE(expected_image.alpha_from_file);
        if (!picture.jpeg) {
            ASSERT_EQ(expected_image.at(0, 0)[3], 0) << picture.leaf;  // keyed
        }
        reference::bleed_edges(expected_image);
        reference::Texels expected = reference::texture_buffer(expected_image, 0, 0, 0, 0);

        load(name, 6);
        ASSERT_EQ(last_error().code, 0u) << picture.leaf;
        int w = 0, h = 0;
        EXPECT_EQ(texels(sprite(6).texture, 0, &w, &h), packed(expected)) << picture.leaf;
        reference::make_square(expected);
        const uint32_t mip = mipmapped_sprite_texture(6);
        ASSERT_NE(mip, 0u) << picture.leaf;
        for (int level = 0;; ++level) {
            EXPECT_EQ(texels(mip, level, &w, &h), packed(expected))
                << picture.leaf << " level " << level;
            ASSERT_EQ(w, expected.width);
            if (expected.width == 1 && expected.height == 1) break;
            expected = reference::next_mip_level(expected);
        }
    }
}

// What a program reads of a slot, taken before and after its mipmapped copy exists.
struct SlotAnswers {
    int32_t width = 0, height = 0, texture = 0;
    std::vector<int32_t> collisions;
    std::vector<int32_t> pixels;
    std::vector<char> saved;
    bool operator==(const SlotAnswers&) const = default;
};

TEST_F(SpriteLoading, TheMipmappedCopyIsMadeOnFirstNeedAndChangesNoAnswer) {
    // Keyed corners make the collision depend on the texels, not only on the rectangles.
    load(write_bmp("k.bmp", 20, 12, [](int x, int y) { return x + y < 8 ? 0xFF0080u : 0x3060A0u + uint32_t(x); }), 7);
    load(write_bmp("b.bmp", 4, 4, [](int, int) { return 0xFFFFFFu; }), 8);
    ASSERT_EQ(sprite(7).mip_texture, 0u) << "loading alone makes no copy";
    auto answers = [&] {
        SlotAnswers a;
        get_sprite_size(7, a.width, a.height);
        a.texture = get_sprite_texture(7);
        // (0, 0) meets only the keyed corner (alpha 0); (8, 4) meets opaque texels; (30, 0) misses.
        for (auto [x, y] : {std::pair{0, 0}, {8, 4}, {30, 0}, {16, 9}})
            a.collisions.push_back(sprite_collision(7, 0, 0, 8, x, y));
        RtArray<int32_t> pixels;
        EXPECT_TRUE(sprite_to_pixels(7, pixels));
        for (int32_t i = 0; i < 20 * 12; ++i) a.pixels.push_back(pixels.data()[i]);
        const fs::path file = dir_ / "saved.png";
        EXPECT_TRUE(save_sprite(RtString(file.string()), 7));
        std::ifstream in(file, std::ios::binary);
        a.saved.assign(std::istreambuf_iterator<char>(in), {});
        return a;
    };
    const SlotAnswers before = answers();
    EXPECT_EQ(before.collisions, (std::vector<int32_t>{0, 1, 0, 1}));
    const uint32_t mip = mipmapped_sprite_texture(7);
    ASSERT_NE(mip, 0u);
    EXPECT_NE(mip, sprite(7).texture);
    EXPECT_EQ(mipmapped_sprite_texture(7), mip) << "made once, then kept";
    EXPECT_EQ(answers(), before);

    // A new picture in the slot takes the old copy with it; the next copy is of the new texels.
    load(write_bmp("n.bmp", 20, 12, [](int, int) { return 0x10E020u; }), 7);
    EXPECT_EQ(sprite(7).mip_texture, 0u);
    int w = 0, h = 0;
    EXPECT_EQ(texels(mipmapped_sprite_texture(7), 0, &w, &h)[0], 0x10E020FFu);
    // A grab into the slot (same texture size, so the texture is reused) leaves it without one.
    grab_sprite(7, 0, 0, 20, 12);
    EXPECT_EQ(sprite(7).mip_texture, 0u);
    EXPECT_EQ(mipmapped_sprite_texture(7), 0u);
    // Slots that never get a copy, and ids out of range, answer 0 without harm.
    for (int32_t id : {-1, 3, kSpriteSlotCount, kSpriteSlotCount + 5}) EXPECT_EQ(mipmapped_sprite_texture(id), 0u) << id;
}

TEST_F(SpriteLoading, APictureLoadedOverAnotherHoldsWhatAFreshLoadHolds) {
    // One slot takes each picture in turn, over the one before (same size, another size in a
    // texture of the same size, normal maps before and after); a free slot takes the same
    // picture each time, and both textures must hold the same texels.
    struct Step { const char* leaf; int w, h; uint32_t colour; bool normal_map; };
    const Step steps[] = {
        {"p1.bmp", 20, 10, 0x204080, false}, {"p2.bmp", 20, 10, 0x60A020, false},  // same size
        {"p3.bmp", 17, 9, 0xC03050, false},                                        // 32 x 16 still
        {"p4.bmp", 17, 9, 0x30C0C0, true},   {"p5.bmp", 17, 9, 0x8080F0, false},   // over a normal map
        {"p6.bmp", 40, 30, 0x102030, false},                                       // a new texture
    };
    for (const Step& step : steps) {
        const RtString name = write_bmp(step.leaf, step.w, step.h, [&](int x, int y) {
            return (step.colour + uint32_t(x * 7 + y * 3)) & 0xFFFFFFu;  // no key colour
        });
        for (int32_t id : {9, 10}) {
            if (id == 10) free_sprite(10);
            if (step.normal_map) load_sprite_as_normal_map(name, id);
            else load(name, id);
            loaded_.push_back(id);
            ASSERT_EQ(last_error().code, 0u) << step.leaf;
        }
        int w9 = 0, h9 = 0, w10 = 0, h10 = 0;
        EXPECT_EQ(texels(sprite(9).texture, 0, &w9, &h9), texels(sprite(10).texture, 0, &w10, &h10)) << step.leaf;
        EXPECT_EQ(w9, w10);
        EXPECT_EQ(h9, h10);
        EXPECT_EQ(sprite(9).width, step.w);
        EXPECT_EQ(sprite(9).opaque, sprite(10).opaque) << step.leaf;
    }
}

TEST_F(SpriteLoading, FontSlotsGetNearestFilteringAndNoSecondTexture) {
    load(write_bmp("f.bmp", 8, 8, [](int, int) { return 0xFFFFFFu; }), font_sprite_id(3));
    const SpriteSlot& slot = sprite(font_sprite_id(3));
    ASSERT_NE(slot.texture, 0u);
    EXPECT_EQ(mipmapped_sprite_texture(font_sprite_id(3)), 0u);
    EXPECT_EQ(slot.mip_texture, 0u);
    glBindTexture(GL_TEXTURE_2D, slot.texture);
    GLint min_filter = 0, mag_filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag_filter);
    EXPECT_EQ(min_filter, GL_NEAREST);
    EXPECT_EQ(mag_filter, GL_NEAREST);
}

TEST_F(SpriteLoading, NormalMapsReplaceTheTexels) {
    RtString name = write_bmp("n.bmp", 16, 16, [](int, int) { return 0x204060u; });
    load_sprite_as_normal_map(name, 3);
    loaded_.push_back(3);
    std::vector<uint32_t> t = texels(sprite(3).texture, 0);
    EXPECT_EQ(t[5 * 16 + 5], 0x7F7FFFFFu);  // flat: straight up, alpha kept
}

TEST_F(SpriteLoading, KeyedPixelsAreTransparentAndBledFromInnerNeighbours) {
    // 4 x 4 of one colour with a keyed pixel at (1, 1) and one at the corner (0, 0).
    render_state().colour_key = 0x8000FF;
    RtString name = write_bmp("k.bmp", 4, 4, [](int x, int y) {
        return (x == y && x <= 1) ? 0xFF0080u : 0x306090u;  // 0xRRGGBB of key R 255, G 0, B 128
    });
    RtArray<int32_t> pixels;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(load_pixels(name, pixels, w, h));
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 4);
    ASSERT_EQ(pixels.element_count(), 16);
    EXPECT_EQ(uint32_t(pixels.data()[0]), 0x00000000u);        // its one inner neighbour is keyed
    EXPECT_EQ(uint32_t(pixels.data()[5]), 0x00906030u);        // bled from inner neighbours, alpha 0
    EXPECT_EQ(uint32_t(pixels.data()[2]), 0xFF906030u);        // 0xAABBGGRR
    set_colour_key(-1);
    ASSERT_TRUE(load_pixels(name, pixels, w, h));
    EXPECT_EQ(uint32_t(pixels.data()[5]), 0xFF8000FFu);
}

TEST_F(SpriteLoading, FailuresLeaveTheSlotEmptyWithLastErrorThree) {
    load(write_bmp("ok.bmp", 4, 4, [](int, int) { return 0x112233u; }), 9);
    ASSERT_FALSE(sprite(9).is_free());
    std::ofstream(dir_ / "junk.png") << "this is not a picture";
    for (RtString name : {RtString((dir_ / "missing.bmp").string()), RtString((dir_ / "junk.png").string())}) {
        load(write_bmp("ok.bmp", 4, 4, [](int, int) { return 0x112233u; }), 9);
        load(name, 9);
        EXPECT_EQ(last_error().code, 3u) << name.c_str();
        EXPECT_TRUE(sprite(9).is_free());
        EXPECT_EQ(sprite(9).texture, 0u);
    }
    // An empty name only frees the slot.
    load(write_bmp("ok.bmp", 4, 4, [](int, int) { return 0x112233u; }), 9);
    load("", 9);
    EXPECT_EQ(last_error().code, 0u);
    EXPECT_TRUE(sprite(9).is_free());
    RtArray<int32_t> pixels;
    int32_t w = 1, h = 1;
    EXPECT_FALSE(load_pixels(RtString((dir_ / "missing.bmp").string()), pixels, w, h));
    EXPECT_EQ(last_error().code, 3u);
    EXPECT_EQ(w, 0);
}

TEST_F(SpriteLoading, JpegInAMemoryFileLoads) {
    PixelImage image;
    ASSERT_TRUE(image.resize(24, 8));
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = 30;
        image.pixels[i + 1] = 200;
        image.pixels[i + 2] = 90;
        image.pixels[i + 3] = 255;
    }
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(encode_jpeg(image, jpeg));
    load(memory_file_name(jpeg.data(), jpeg.size()), 4);
    EXPECT_EQ(last_error().code, 0u);
    EXPECT_EQ(sprite(4).width, 24);
    EXPECT_EQ(sprite(4).height, 8);
    uint32_t t = texels(sprite(4).texture, 0)[0];
    EXPECT_NEAR(int(t >> 24), 30, 3);
    EXPECT_NEAR(int((t >> 16) & 0xFF), 200, 3);
    EXPECT_NEAR(int((t >> 8) & 0xFF), 90, 3);
}

TEST_F(SpriteLoading, SpritesFromIntArraysKeepEveryByte) {
    RtArray<int32_t> pixels;
    pixels.dim(6, 0, 0, 0);
    for (int i = 0; i < 6; ++i) pixels.data()[i] = int32_t(0x80FF0080u + uint32_t(i));  // key colour too
    EXPECT_FALSE(sprite_from_pixels(pixels, 6, 4, 2));
    EXPECT_TRUE(sprite(6).is_free());
    ASSERT_TRUE(sprite_from_pixels(pixels, 6, 3, 2));
    loaded_.push_back(6);
    EXPECT_EQ(sprite(6).width, 3);
    std::vector<uint32_t> t = texels(sprite(6).texture, 0);
    // Top row (elements 0..2) sits in texel row 1; no key applied.
    EXPECT_EQ(t[16 + 0], 0x8000FF80u);
    EXPECT_EQ(t[0 + 2], 0x8500FF80u);
}

TEST_F(SpriteLoading, FrameSizesAndFreeSlots) {
    set_sprite_frame_size(11, 8, 8);
    EXPECT_EQ(sprite(11).frame_width, 0);
    RtString name = write_bmp("a.bmp", 32, 8, [](int, int) { return 0x010203u; });
    load_animation(name, 11, 8, 4);
    loaded_.push_back(11);
    EXPECT_EQ(sprite(11).frame_width, 8);
    EXPECT_EQ(sprite(11).frame_height, 4);
    EXPECT_EQ(find_free_sprite(), 65503);
    load(name, 65503);
    EXPECT_EQ(find_free_sprite(), 65502);
    free_sprite(65503);
    EXPECT_EQ(find_free_sprite(), 65503);
}

}  // namespace
}  // namespace qnb
