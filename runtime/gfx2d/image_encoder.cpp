// encode_image: choosing the format by name and replacing the target file safely.
#include "runtime/gfx2d/image_encoder.h"

#include <string>

#include "runtime/os/replacing_file.h"

namespace qnb {

namespace {

// Compares the last tail.size() characters, lowering only A-Z in name, so tail must already be
// lower case; e.g. "PIC.PNG" against ".png" matches.
bool ends_with_nocase(std::string_view name, std::string_view tail) {
    if (name.size() < tail.size()) return false;
    std::string_view end = name.substr(name.size() - tail.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        char c = end[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

// Backslashes become forward slashes, e.g. "a\b.png" becomes "a/b.png".
std::string os_path(const RtString& name) {
    std::string path = name.str();
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

}  // namespace

ImageFormat image_format_for_name(std::string_view name) {
    // The length check needs a character before the dot: a bare ".png" (four characters) falls
    // through to BMP.
    if (name.size() >= 5 && ends_with_nocase(name, ".png")) return ImageFormat::kPng;
    // No dot is required, so "photojpg" is JPEG, while "photo.jpeg" ends in "peg" and becomes BMP.
    if (ends_with_nocase(name, "jpg")) return ImageFormat::kJpeg;
    return ImageFormat::kBmp;
}

bool encode_image_bytes(ImageFormat format, const PixelImage& image, std::vector<uint8_t>& out) {
    switch (format) {
        case ImageFormat::kPng: return encode_png(image, out);
        case ImageFormat::kJpeg: return encode_jpeg(image, out, 80);
        case ImageFormat::kBmp: return encode_bmp(image, out);
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

bool write_file_replacing(const std::string& path, const std::vector<uint8_t>& bytes) {
    return os::replace_file(path, bytes.data(), bytes.size(), os::Durability::kLeftToTheSystem);
}

bool encode_image(const RtString& name, const PixelImage& image) {
    if (name.view().substr(0, 6) == "mem://") return false;  // memory files are read-only
    std::string path = os_path(name);
    std::vector<uint8_t> bytes;
    // The format is read from the converted path; turning backslashes into slashes leaves the
    // extension unchanged.
    if (!encode_image_bytes(image_format_for_name(path), image, bytes)) return false;
    return write_file_replacing(path, bytes);
}

}  // namespace qnb
