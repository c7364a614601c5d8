// Writes the fuzz targets' starting corpus: one folder per format under the given folder, each
// holding small valid inputs made by the runtime's own encoders or written field by field here.
// Usage: fuzz_seeds OUTPUT_FOLDER
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/core/blowfish.h"
#include "runtime/files/lz_codec.h"
#include "runtime/files/lzo_codec.h"
#include "runtime/files/pack_archive.h"
#include "runtime/gfx2d/image_encoder.h"
#include "runtime/model3d/model_file.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// The output root, which main sets before any put call; g_written counts the files for the final
// report.
fs::path g_root;
int g_written = 0;

// Creates the format's subfolder on demand and replaces any file of the same name, so running
// again over a folder rewrites the same seeds.
void put(const std::string& format, const std::string& name, const Bytes& bytes) {
    fs::create_directories(g_root / format);
    std::ofstream out(g_root / format / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ++g_written;
}
// Text seeds are written without a trailing zero byte.
void put(const std::string& format, const std::string& name, const std::string& text) {
    put(format, name, Bytes(text.begin(), text.end()));
}

// Little-endian writers: le16 keeps the low 16 bits, so 0x1234 becomes 34 12, and le32 writes its
// low half first.
void le16(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
void le32(Bytes& b, uint32_t v) { le16(b, v & 0xFFFF); le16(b, v >> 16); }
// memcpy copies the float's bit pattern without breaking aliasing rules; f64 writes the low word
// first, so all 8 bytes end up little-endian.
void f32(Bytes& b, float v) { uint32_t u; std::memcpy(&u, &v, 4); le32(b, u); }
void f64(Bytes& b, double v) { uint64_t u; std::memcpy(&u, &v, 8); le32(b, uint32_t(u)); le32(b, uint32_t(u >> 32)); }

// A small picture with a gradient, a keyed corner and some translucency.
qnb::PixelImage test_picture(int w, int h) {
    qnb::PixelImage image;
    image.resize(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.at(x, y);
            // The keyed corner is the top-left third; for 13 x 7 that is x < 4 and y < 2, which
            // are fully opaque with a fixed colour.
            bool key = x < w / 3 && y < h / 3;
            p[0] = key ? 255 : uint8_t(x * 255 / w);
            p[1] = key ? 0 : uint8_t(y * 255 / h);
            // This value wraps through uint8_t; the alpha 255 - x * 4 stays positive for the
            // widths used here (up to 17).
            p[2] = key ? 128 : uint8_t((x + y) * 7);
            p[3] = key ? 255 : uint8_t(255 - x * 4);
        }
    }
    return image;
}

// A BMP with an info header written field by field: any depth, palette or bit-field masks.
Bytes bmp(int w, int h, int bits, bool top_down, uint32_t compression = 0) {
    // BMP rows are padded to 4 bytes: a width of 5 at 24 bits gives (120 + 31) / 32 = 4 words, or
    // 16 bytes.
    int row = ((w * bits + 31) / 32) * 4;
    int palette = bits <= 8 ? (1 << bits) : 0;
    int masks = compression == 3 ? 3 : 0;
    // The pixel data starts after the 14-byte file header, the 40-byte info header, 4 bytes per
    // palette entry and 4 bytes per bit-field mask.
    uint32_t offset = 14 + 40 + uint32_t(palette) * 4 + uint32_t(masks) * 4;
    Bytes b{'B', 'M'};
    le32(b, offset + uint32_t(row * h));
    le32(b, 0);
    le32(b, offset);
    le32(b, 40);
    le32(b, uint32_t(w));
    // A negative height marks top-down rows; the cast stores it in two's complement.
    le32(b, uint32_t(top_down ? -h : h));
    le16(b, 1);
    le16(b, uint32_t(bits));
    le32(b, compression);
    le32(b, uint32_t(row * h));
    // 2835 pixels per metre is the usual 72 dpi resolution.
    le32(b, 2835);
    le32(b, 2835);
    le32(b, uint32_t(palette));
    le32(b, 0);
    if (masks) {
        // The masks are 5-6-5 for 16 bits and 8-8-8 for 32 bits.
        if (bits == 16) { le32(b, 0xF800); le32(b, 0x07E0); le32(b, 0x001F); }
        else { le32(b, 0x00FF0000); le32(b, 0x0000FF00); le32(b, 0x000000FF); }
    }
    // For example, entry 2 is 0x020406; the top byte is kept zero.
    for (int i = 0; i < palette; ++i) le32(b, uint32_t(i * 0x010203) & 0xFFFFFF);
    for (int y = 0; y < h; ++y) {
        // The pixel bytes are a pattern, not the test picture; paletted depths have all 2^bits
        // entries, so any index stays in range.
        for (int i = 0; i < row; ++i) b.push_back(uint8_t(y * 31 + i * 17));
    }
    return b;
}

// A PNG of the given colour type and depth, written with libpng directly so that types the
// runtime's encoder never makes are covered.
Bytes png(int w, int h, int colour_type, int depth, bool transparency) {
    Bytes out;
    png_structp png_ptr = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png_ptr);
    // When libpng reports an error it jumps back here; the structs are freed and an empty result
    // is returned, which main skips.
    if (setjmp(png_jmpbuf(png_ptr))) {
        png_destroy_write_struct(&png_ptr, &info);
        return {};
    }
    // The lambda captures nothing, so it converts to libpng's plain function pointer; the flush
    // callback is left null.
    png_set_write_fn(png_ptr, &out,
                     [](png_structp p, png_bytep data, png_size_t n) {
                         auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
                         o->insert(o->end(), data, data + n);
                     },
                     nullptr);
    png_set_IHDR(png_ptr, info, uint32_t(w), uint32_t(h), depth, colour_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colour_type == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[16];
        for (int i = 0; i < 16; ++i) palette[i] = {uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i * 5)};
        png_set_PLTE(png_ptr, info, palette, 16);
        if (transparency) {
            png_byte alpha[4] = {0, 64, 128, 200};
            // The four alphas apply only to the first four palette entries.
            png_set_tRNS(png_ptr, info, alpha, 4, nullptr);
        }
    } else if (transparency) {
        // Grey images read the gray field and colour images read red, green and blue, so the RGB
        // key is (1, 0, 0).
        png_color_16 key{};
        key.gray = 1;
        key.red = 1;
        png_set_tRNS(png_ptr, info, nullptr, 0, &key);
    }
    png_write_info(png_ptr, info);
    int channels = colour_type == PNG_COLOR_TYPE_RGB ? 3 : colour_type == PNG_COLOR_TYPE_RGBA ? 4
                 : colour_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    // Rows are rounded up to whole bytes: 6 grey pixels at 1 bit give (6 + 7) / 8 = 1 byte, and 6
    // RGB pixels at 16 bits give 36.
    size_t row_bytes = (size_t(w) * size_t(channels) * size_t(depth) + 7) / 8;
    std::vector<png_byte> row(row_bytes);
    for (int y = 0; y < h; ++y) {
        for (size_t i = 0; i < row_bytes; ++i) row[i] = png_byte(y * 13 + i * 7);
        // 8-bit palette indices are masked to 0..15 so that they stay inside the 16-entry palette;
        // at 4 bits every index already fits.
        if (colour_type == PNG_COLOR_TYPE_PALETTE && depth == 8) {
            for (auto& v : row) v &= 15;
        }
        png_write_row(png_ptr, row.data());
    }
    png_write_end(png_ptr, nullptr);
    png_destroy_write_struct(&png_ptr, &info);
    return out;
}

// Builds PCM format 1 at 22050 Hz with the byte rate and block align derived, so stereo at 16 bits
// gives 88200 and 4.
Bytes wav(int channels, int bits, int frames, bool extra_chunk, bool odd_chunk) {
    Bytes body;
    body.insert(body.end(), {'f', 'm', 't', ' '});
    le32(body, 16);
    le16(body, 1);
    le16(body, uint32_t(channels));
    le32(body, 22050);
    le32(body, uint32_t(22050 * channels * bits / 8));
    le16(body, uint32_t(channels * bits / 8));
    le16(body, uint32_t(bits));
    if (extra_chunk) {
        body.insert(body.end(), {'L', 'I', 'S', 'T'});
        // The odd chunk declares 5 bytes and is followed by 'x' and a zero pad byte, because RIFF
        // chunks are padded to an even length.
        le32(body, odd_chunk ? 5 : 4);
        body.insert(body.end(), {'I', 'N', 'F', 'O'});
        if (odd_chunk) body.insert(body.end(), {'x', 0});
    }
    body.insert(body.end(), {'d', 'a', 't', 'a'});
    // Mono 24-bit audio with 9 frames gives 27 bytes, an odd data size with no pad byte after it.
    uint32_t data_size = uint32_t(frames * channels * bits / 8);
    le32(body, data_size);
    for (uint32_t i = 0; i < data_size; ++i) body.push_back(uint8_t(i * 37));
    Bytes b{'R', 'I', 'F', 'F'};
    // The RIFF size counts "WAVE" plus the body, which is everything after the 8-byte RIFF header.
    le32(b, uint32_t(body.size() + 4));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

qnb::Model test_model(int frames, int vertices) {
    qnb::Model model;
    // Each vertex refers to one of these three colours by index v % 3 and carries the same value;
    // x moves with the frame, so the frames differ.
    model.colours = {0x000000FF, 0x0000FF00, 0xFFFFFFFC};
    for (int f = 0; f < frames; ++f) {
        std::vector<qnb::ModelVertex> frame(static_cast<size_t>(vertices));
        for (int v = 0; v < vertices; ++v) {
            qnb::ModelVertex& vx = frame[size_t(v)];
            vx.x = float(v) + float(f);
            vx.y = float(v * 2);
            vx.z = -float(v);
            vx.nz = 1;
            vx.u = float(v) / float(vertices);
            vx.v = 0.5f;
            vx.colour_index = uint8_t(v % 3);
            vx.colour_value = model.colours[size_t(v % 3)];
        }
        model.frames.push_back(frame);
    }
    for (int v = 0; v < vertices; ++v) {
        // There are two texture floats per vertex.
        model.texture_coords.push_back(float(v) / float(vertices));
        model.texture_coords.push_back(0.5f);
    }
    return model;
}

// A model in the older packed layout (5-byte vertices with per-frame scale and offset).
Bytes old_model(double version, int frames, int vertices) {
    Bytes b;
    le32(b, qnb::kModelMagic);
    f64(b, version);
    le32(b, uint32_t(frames));
    // These are the header fields in order: magic, version as a double, frame count, a constant 2,
    // vertex count and two colour words. They are followed by a u, v float pair for each vertex.
    le32(b, 2);
    le32(b, uint32_t(vertices));
    le32(b, 0x00FF0000);
    le32(b, 0xFFFFFFFF);
    for (int v = 0; v < vertices; ++v) { f32(b, 0.25f * float(v)); f32(b, 0.75f); }
    for (int f = 0; f < frames; ++f) {
        le32(b, uint32_t(vertices));
        // Each frame's scale (0.5 three times) and offset (-1 three times) come before its 5-byte
        // vertices.
        for (int i = 0; i < 3; ++i) f32(b, 0.5f);
        for (int i = 0; i < 3; ++i) f32(b, -1.0f);
        for (int v = 0; v < vertices; ++v) {
            b.insert(b.end(), {uint8_t(v * 9), uint8_t(f * 3), uint8_t(255 - v), uint8_t(v * 40), uint8_t(v % 3)});
        }
    }
    return b;
}

Bytes text_bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The samples are an empty text, one line without an end, mixed CRLF and LF endings with an
// unterminated last line, bare line ends including a lone CR, and UTF-8 mixed with bytes that are
// not valid UTF-8.
const char* const kSampleTexts[] = {
    "",
    "one line",
    "first\r\nsecond\nthird\r\n\r\nlast without end",
    "\n\n\r\n\r\r\n",
    "caf\xc3\xa9 \xe2\x82\xac \xff\xfe plain",
};

}  // namespace

int main(int argc, char** argv) {
    // With the wrong argument count the program writes nothing and exits with status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    g_root = argv[1];

    // Pictures.
    qnb::PixelImage picture = test_picture(13, 7);
    Bytes encoded;
    // Each encoder's output is written only when that encoder reports success.
    if (qnb::encode_bmp(picture, encoded)) put("bmp", "encoded_24", encoded);
    int depths[] = {1, 4, 8, 16, 24, 32};
    // Each depth is written twice, as a 5 x 3 bottom-up image and as a 4 x 2 top-down image.
    for (int bits : depths) {
        put("bmp", "info_" + std::to_string(bits), bmp(5, 3, bits, false));
        put("bmp", "top_down_" + std::to_string(bits), bmp(4, 2, bits, true));
    }
    put("bmp", "fields_16", bmp(3, 3, 16, false, 3));
    put("bmp", "fields_32", bmp(3, 3, 32, false, 3));
    // This header says compression 1 but carries the raw pattern bytes.
    put("bmp", "rle_8", bmp(4, 4, 8, false, 1));

    if (qnb::encode_png(picture, encoded)) put("png", "encoded_rgba", encoded);
    struct { const char* name; int type, depth; bool trns; } pngs[] = {
        {"grey_1", PNG_COLOR_TYPE_GRAY, 1, false},   {"grey_8_key", PNG_COLOR_TYPE_GRAY, 8, true},
        {"grey_16", PNG_COLOR_TYPE_GRAY, 16, false}, {"grey_alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {"rgb_key", PNG_COLOR_TYPE_RGB, 8, true},    {"rgb_16", PNG_COLOR_TYPE_RGB, 16, false},
        {"palette_4", PNG_COLOR_TYPE_PALETTE, 4, true}, {"palette_8", PNG_COLOR_TYPE_PALETTE, 8, false},
        {"rgba_16", PNG_COLOR_TYPE_RGBA, 16, false},
    };
    for (const auto& p : pngs) {
        Bytes bytes = png(6, 5, p.type, p.depth, p.trns);
        // An empty result means libpng failed, so no seed is written.
        if (!bytes.empty()) put("png", p.name, bytes);
    }

    // JPEG seeds are made at two qualities, plus a 1 x 1 picture at the default quality.
    for (int quality : {30, 90}) {
        if (qnb::encode_jpeg(test_picture(17, 9), encoded, quality)) {
            put("jpeg", "q" + std::to_string(quality), encoded);
        }
    }
    if (qnb::encode_jpeg(test_picture(1, 1), encoded)) put("jpeg", "one_pixel", encoded);

    // Font pictures: two 16-bit sizes, then RGBA pixels with glyph-like columns.
    for (auto [w, h] : {std::pair{128, 48}, std::pair{64, 64}, std::pair{32, 8}}) {
        Bytes b;
        // Sizes are stored minus one. Each cell is w / 16 pixels wide (8 for a width of 128), and
        // it is inked from column 1 to 1 + (cell index mod 4) on every row except each third one.
        le16(b, uint32_t(w - 1));
        le16(b, uint32_t(h - 1));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                bool ink = (x % (w / 16)) >= 1 && (x % (w / 16)) <= 1 + (x / (w / 16)) % 4 && y % 3 != 0;
                b.insert(b.end(), {255, 255, 255, uint8_t(ink ? 255 : 0)});
            }
        }
        put("font", "font_" + std::to_string(w) + "x" + std::to_string(h), b);
    }

    // Sounds.
    put("wav", "mono_8", wav(1, 8, 20, false, false));
    put("wav", "stereo_16", wav(2, 16, 20, true, false));
    // This WAV has both the odd LIST chunk and an odd-sized data chunk.
    put("wav", "mono_24_odd_chunk", wav(1, 24, 9, true, true));
    put("wav", "quad_32", wav(4, 32, 6, false, false));

    // Models.
    put("model", "current", qnb::encode_model(test_model(2, 5)));
    put("model", "single_frame", qnb::encode_model(test_model(1, 1)));
    // These are the older packed layout at two version numbers.
    put("model", "packed_1_02", old_model(1.02, 2, 4));
    put("model", "packed_1_5", old_model(1.5, 1, 3));

    // Compressed members and packs.
    std::vector<qnb::PackInput> members = {
        {"Media/readme.txt", text_bytes("hello hello hello hello pack members")},
        {"data/level1.bin", Bytes(300, 7)},
        {"empty", {}},
    };
    // Four packs are made, one for each codec and each value of the from_end flag, from text, a
    // 300-byte run of 7s and an empty member.
    for (bool lzo : {false, true}) {
        for (bool from_end : {false, true}) {
            Bytes image;
            if (qnb::build_pack(members, lzo, from_end, image)) {
                put("pack", std::string(lzo ? "lzo" : "lz") + (from_end ? "_from_end" : "_from_start"), image);
            }
        }
    }
    for (const char* text : kSampleTexts) {
        Bytes bytes = text_bytes(text);
        // Each file is named by its byte length, so "one line" becomes text_8.
        std::string name = "text_" + std::to_string(bytes.size());
        put("lz", name, qnb::lz_compress(bytes.data(), bytes.size()));
        put("lzo", name, qnb::lzo_member_compress(bytes.data(), bytes.size()));
    }
    Bytes repeats(5000, 'a');
    // Every 97th byte gets the low byte of its index, which breaks up the long run of 'a'.
    for (size_t i = 0; i < repeats.size(); i += 97) repeats[i] = uint8_t(i);
    put("lz", "repeats", qnb::lz_compress(repeats.data(), repeats.size()));
    put("lzo", "repeats", qnb::lzo_member_compress(repeats.data(), repeats.size()));

    // Settings, line files and read_line.
    put("ini", "plain", "[Screen]\r\nwidth=1024\r\nheight = 768\r\n\r\n[sound]\nvolume=80\n; comment\n");
    put("ini", "odd", "key=before any section\n[ spaced ]\n  name =  value with spaces  \n[empty]\n=no key\nnovalue=\n[section]\nName=x\r\n");
    // 1500 bytes is longer than the 1023 bytes the line fuzzers accept for one line. The read_line
    // seed also holds a line of exactly 1023 bytes.
    std::string long_line(1500, 'x');
    for (const char* text : kSampleTexts) {
        put("line_store", "text_" + std::to_string(std::strlen(text)), text);
        put("read_line", "text_" + std::to_string(std::strlen(text)), text);
    }
    put("line_store", "long", long_line + "\r\nafter\n");
    put("read_line", "long", long_line + "\r\nafter\n" + std::string(1023, 'y') + "\r\n");
    std::string many;
    // This gives 300 numbered lines, "0" through "299".
    for (int i = 0; i < 300; ++i) many += std::to_string(i) + "\n";
    put("line_store", "many", many);

    // Texts: first byte is the key length, then the key, then the text.
    auto text_seed = [](const std::string& key, const std::string& text) {
        // The first byte is the key length; text_fuzz reduces it modulo 73 and caps it at the
        // bytes that remain.
        std::string s(1, char(key.size()));
        return s + key + text;
    };
    // This includes a lowercase escape, an invalid "%zz" and a truncated "%4" at the end.
    put("text", "url", text_seed("", "caf%C3%A9+au+lait%2b%zz%4"));
    // The text ends with a lone UTF-8 lead byte.
    put("text", "utf8", text_seed("k", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xc3"));
    // Real ciphertext, so that decryption sees well-formed input.
    put("text", "cipher", text_seed("secret", qnb::encrypt_text("secret", "attack at dawn").str()));
    // These are 25 hex digits of mixed case, an odd count.
    put("text", "cipher_upper", text_seed("k", "0123456789ABCDEFabcdef012"));

    // HTTP replies: first byte picks the chunk size (and, for downloads, file or text).
    const std::string replies[] = {
        "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello",
        "HTTP/1.0 200 OK\nContent-Type: text/plain\n\nbare line feeds",
        "HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\nshort",
        "HTTP/1.0 200 OK\r\ncontent-length: 3\r\nContent-Length: 4\r\n\r\nabcd",
        "HTTP/1.0 404 Not Found\r\n\r\n",
        "no header end at all",
    };
    // For http_reply the first byte n * 5 gives a chunk size of 1 + n * 5 % 64. For
    // https_download, 0x80 picks the file, 0x40 the close notice, and the low six bits give a step
    // of 1 + n * 32 (65 for n = 2).
    int n = 0;
    for (const std::string& reply : replies) {
        ++n;
        put("http_reply", "reply_" + std::to_string(n), std::string(1, char(n * 5)) + reply);
        put("http_download", "text_" + std::to_string(n), std::string(1, char(n)) + reply);
        put("http_download", "file_" + std::to_string(n), std::string(1, char(0x80 | n)) + reply);
        // HTTPS: bit 0x40 ends with the TLS close notice.
        put("https_download", "text_" + std::to_string(n), std::string(1, char(0x40 | n)) + reply);
        put("https_download", "file_" + std::to_string(n), std::string(1, char(0xC0 | n)) + reply);
        put("https_download", "file_no_notice_" + std::to_string(n), std::string(1, char(0x80 | n)) + reply);
    }

    // g_written counts calls to put, not checked writes.
    std::printf("%d seeds written to %s\n", g_written, argv[1]);
    return 0;
}
