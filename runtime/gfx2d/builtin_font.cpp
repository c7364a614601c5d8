// The built-in dot-matrix font and its picture.
#include "runtime/gfx2d/builtin_font.h"

namespace qnb {

namespace {

// One word per glyph 32..127, bit (row * 5 + column). Capitals and digits stand on rows 0..4;
// lower case has rows 1..4 with descenders in row 5.
constexpr uint32_t kGlyphs[96] = {
    0x00000000, 0x00401084, 0x0000014A, 0x00AFABEA, 0x00FA38BE, 0x019D1173,  //   ! " # $ %
    0x01649926, 0x00000084, 0x00821088, 0x00221082, 0x000ABAA0, 0x00023880,  // & quote ( ) * +
    0x04400000, 0x00003800, 0x00400000, 0x00111110, 0x00E9D72E, 0x00E210C4,  // , - . / 0 1
    0x01F1322E, 0x00F8320F, 0x008FA988, 0x00F83C3F, 0x00E8BC2E, 0x0021111F,  // 2 3 4 5 6 7
    0x00E8BA2E, 0x00E87A2E, 0x00020080, 0x00220080, 0x00820888, 0x000701C0,  // 8 9 : ; < =
    0x00222082, 0x0040322E, 0x00E6D7AE, 0x0118FE2E, 0x00F8BE2F, 0x01E0843E,  // > ? @ A B C
    0x00F8C62F, 0x01F09C3F, 0x00109C3F, 0x00E8F43E, 0x0118FE31, 0x00E2108E,  // D E F G H I
    0x0064A11C, 0x00928CA9, 0x01F08421, 0x0118D771, 0x011CD671, 0x00E8C62E,  // J K L M N O
    0x0010BE2F, 0x0164C62E, 0x0114BE2F, 0x00F8383E, 0x0042109F, 0x00E8C631,  // P Q R S T U
    0x00454631, 0x011DD631, 0x01151151, 0x00421151, 0x01F1111F, 0x00E1084E,  // V W X Y Z [
    0x01041041, 0x00E4210E, 0x00004544, 0x3E000000, 0x00000082, 0x0164A5C0,  // backslash ] ^ _ ` a
    0x0074A4E1, 0x00E085C0, 0x00E4A5C8, 0x00E0BCC0, 0x00211C4C, 0x0C8725C0,  // b c d e f g
    0x0094A4E1, 0x00210802, 0x04421004, 0x00929D21, 0x00410842, 0x015AD560,  // h i j k l m
    0x0094A4E0, 0x0064A4C0, 0x0274A4E0, 0x10E4A5C0, 0x00108DA0, 0x00760DC0,  // n o p q r s
    0x00C108E2, 0x00E4A520, 0x00454620, 0x00AAD620, 0x00931920, 0x0C872520,  // t u v w x y
    0x00F111E0, 0x00C2088C, 0x00421084, 0x00622086, 0x00003640, 0x01F8C63F,  // z { | } ~ DEL
};

constexpr uint8_t kOutline = 8;

}  // namespace

uint32_t builtin_glyph_pattern(int32_t c) { return c >= 32 && c < 128 ? kGlyphs[c - 32] : 0; }

void draw_builtin_font(PixelImage& image) {
    if (!image.resize(kBuiltinFontWidth, kBuiltinFontHeight)) return;
    image.alpha_from_file = true;
    for (uint8_t& byte : image.pixels) byte = 0;
    auto set = [&](int x, int y, uint8_t v) {
        uint8_t* p = image.at(x, y);
        p[0] = p[1] = p[2] = v;
        p[3] = 255;
    };
    for (int32_t c = 32; c < 128; ++c) {
        const uint32_t pattern = kGlyphs[c - 32];
        const int cell_x = (c % 16) * kBuiltinCell, cell_y = (c / 16) * kBuiltinCell;
        auto dot = [&](int column, int row) {
            return column >= 0 && column < 5 && row >= 0 && row < 6 && (pattern >> (row * 5 + column)) & 1u;
        };
        // Dots sit at cell columns 1..5 and rows 1..6, so the outline stays inside the cell.
        for (int row = -1; row <= 6; ++row) {
            for (int column = -1; column <= 5; ++column) {
                const int x = cell_x + 1 + column, y = cell_y + 1 + row;
                if (dot(column, row)) {
                    set(x, y, 255);
                    continue;
                }
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) near = dot(column + dx, row + dy);
                if (near) set(x, y, kOutline);
            }
        }
    }
}

}  // namespace qnb
