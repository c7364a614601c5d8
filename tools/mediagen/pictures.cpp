/*
 * Builds each 800 x 600 picture by calling a shading function for every pixel and turning its 0..1
 * red, green and blue into opaque bytes. Most effects feed sines, distances and angles about fixed
 * centres into a cosine palette. A track picture takes one of thirteen effects chosen by its index
 * and gets its two-digit number stamped low on the right; the title, greetings and funny pictures
 * add centred text with a drop shadow. Stars, rain and Voronoi seeds come from an integer hash of
 * coordinates and a seed, so every run draws the same pixels.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <string>

#include "font_design.h"

namespace mediagen {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};

// Cosine palette: smooth cyclic colour ramps from four parameter triples.
Rgb palette(double t, Rgb a, Rgb b, Rgb c, Rgb d) {
    // Each channel is a + b * cos(2 pi (c t + d)), so a channel with c = 1 repeats each time t
    // grows by 1; for t = 0 and d = 0 a channel gives a + b.
    return {a.r + b.r * std::cos(2 * kPi * (c.r * t + d.r)), a.g + b.g * std::cos(2 * kPi * (c.g * t + d.g)),
            a.b + b.b * std::cos(2 * kPi * (c.b * t + d.b))};
}

// Clamps to 0..1 and rounds half up: 0.5 gives 127.5 + 0.5 = 128, and 1.3 gives 255.
uint8_t to_byte(double v) { return uint8_t(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

// The shade function gets pixel coordinates as doubles, x in 0..799 and y in 0..599, and returns
// colour channels that may fall outside 0..1, because to_byte clamps them.
qnb::PixelImage fill(const std::function<Rgb(double, double)>& shade) {
    qnb::PixelImage image;
    image.resize(kPictureWidth, kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const Rgb c = shade(double(x), double(y));
            uint8_t* p = image.at(x, y);
            p[0] = to_byte(c.r);
            p[1] = to_byte(c.g);
            p[2] = to_byte(c.b);
            // Every pixel is fully opaque.
            p[3] = 255;
        }
    }
    return image;
}

// Text with a dark drop shadow so it reads on any background.
void shadowed_text(qnb::PixelImage& image, int x, int y, const std::string& text, int scale, uint32_t rgb) {
    // The shadow is drawn first and offset by scale pixels down and right, so the coloured text
    // lands on top of it.
    draw_text(image, x + scale, y + scale, text, scale, 0x101010);
    draw_text(image, x, y, text, scale, rgb);
}

void centred_text(qnb::PixelImage& image, int y, const std::string& text, int scale, uint32_t rgb) {
    // For text 200 pixels wide the left edge is (800 - 200) / 2 = 300; the shadow adds scale
    // pixels to the right.
    shadowed_text(image, (kPictureWidth - text_width(text, scale)) / 2, y, text, scale, rgb);
}

double hash01(int x, int y, int seed) {
    // Multiplies x, y and seed into one 32-bit value (unsigned arithmetic wraps), stirs it with
    // xor-shifts and keeps the low 24 bits, giving 0..1 inclusive; equal arguments always give the
    // same value.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xFFFFFF) / double(0xFFFFFF);
}

Rgb plasma(double x, double y, double phase, Rgb a, Rgb b, Rgb c, Rgb d) {
    // Each of the four sines lies in -1..1, so v lies in -4..4 and v / 8 + 0.5 maps it into 0..1
    // before the palette.
    const double v = std::sin(x / 37.0 + phase) + std::sin(y / 23.0) + std::sin((x + y) / 41.0) +
                     std::sin(std::hypot(x - 400.0, y - 300.0) / 29.0);
    return palette(v / 8.0 + 0.5, a, b, c, d);
}

qnb::PixelImage effect(int k) {
    switch (k) {
        case 0:  // plasma in ice blues
            return fill([](double x, double y) {
                return plasma(x, y, 0.0, {0.3, 0.5, 0.7}, {0.3, 0.3, 0.3}, {1, 1, 1}, {0.0, 0.1, 0.2});
            });
        case 1:  // interference rings of two centres
            return fill([](double x, double y) {
                const double a = std::sin(std::hypot(x - 260, y - 240) / 9.0);
                const double b = std::sin(std::hypot(x - 560, y - 380) / 11.0);
                const double t = (a * b + 1.0) * 0.5;
                return Rgb{0.1 + 0.6 * t, 0.3 + 0.5 * t * t, 0.5 + 0.4 * (1 - t)};
            });
        case 2:  // sunset with a striped sun over a perspective grid
            return fill([](double x, double y) {
                const double horizon = 380.0;
                if (y < horizon) {
                    const double t = y / horizon;
                    Rgb sky{0.15 + 0.85 * t, 0.05 + 0.3 * t, 0.35 - 0.1 * t};
                    const double d = std::hypot(x - 400, y - 300);
                    // Below y = 300 rows are cut from the sun where y mod 18 is under 3 + (y -
                    // 300) / 12, so the gaps widen downwards: at y = 372 nine of every eighteen
                    // rows are gaps.
                    if (d < 150 && !(y > 300 && int(y) % 18 < 3 + int((y - 300) / 12))) {
                        return Rgb{1.0, 0.85 - 0.5 * (y - 150) / 300, 0.2};
                    }
                    return sky;
                }
                // z is a depth that is 60 on the horizon row 380 and about 0.27 on the bottom row;
                // dividing x by it makes the vertical grid lines converge on x = 400.
                const double z = 60.0 / (y - horizon + 1.0);
                const double gx = (x - 400) * z / 60.0;
                const double line_x = std::fabs(gx - std::round(gx));
                const double line_z = std::fabs(z * 4 - std::round(z * 4));
                // The vertical-line threshold grows as z falls, so lines near the viewer are drawn
                // thicker; horizontal lines sit where 4 z is close to a whole number.
                const bool line = line_x < 0.04 / z * 0.5 + 0.01 || line_z < 0.03;
                return line ? Rgb{0.9, 0.2, 0.9} : Rgb{0.08, 0.0, 0.12};
            });
        case 3:  // checkerboard tunnel
            return fill([](double x, double y) {
                const double dx = x - 400, dy = y - 300;
                const double r = std::hypot(dx, dy) + 1.0;
                // u is a depth that is large near the centre and small at the edges, and v splits
                // the full circle into 16 angular sectors; the squares alternate by the parity of
                // their sum.
                const double u = 4000.0 / r;
                const double v = std::atan2(dy, dx) / kPi * 8.0;
                const bool check = (int(std::floor(u / 10.0)) + int(std::floor(v))) % 2 == 0;
                // Pixels within 300 of the centre are darkened in proportion to their distance, so
                // the far end of the tunnel fades to black.
                const double fog = std::min(1.0, r / 300.0);
                return check ? Rgb{0.9 * fog, 0.6 * fog, 0.1 * fog} : Rgb{0.1 * fog, 0.2 * fog, 0.5 * fog};
            });
        case 4:  // diagonal stripes over a warm gradient
            return fill([](double x, double y) {
                const double s = std::sin((x + y * 0.6) / 14.0);
                const double t = y / 600.0;
                const double band = s > 0.3 ? 1.0 : 0.75;
                return Rgb{(0.9 - 0.4 * t) * band, (0.5 + 0.3 * t) * band, (0.2 + 0.5 * x / 800.0) * band};
            });
        case 5:  // stars and a planet
            return fill([](double x, double y) {
                Rgb c{0.02, 0.02, 0.08 + 0.12 * y / 600.0};
                const double d = std::hypot(x - 520, y - 260);
                if (d < 120) {
                    const double light = std::clamp(1.0 - std::hypot(x - 480, y - 220) / 200.0, 0.0, 1.0);
                    const double bands = 0.5 + 0.5 * std::sin(y / 9.0 + std::sin(x / 30.0));
                    return Rgb{0.3 + 0.6 * light, 0.2 + 0.4 * light * bands, 0.1 + 0.3 * bands * light};
                }
                // ring measures the distance from a tilted line through the planet's centre; only
                // the part 135..200 from the centre is drawn, and the disk itself returned
                // earlier.
                const double ring = std::fabs((x - 520) * 0.25 + (y - 260) * 1.0);
                if (d < 200 && d > 135 && ring < 12) return Rgb{0.7, 0.6, 0.5};
                // Only hash values above 0.997 become stars, about three pixels in a thousand.
                if (hash01(int(x), int(y), 5) > 0.997) return Rgb{1, 1, 1};
                return c;
            });
        case 6: {  // Voronoi cells
            return fill([](double x, double y) {
                double best = 1e9, second = 1e9;
                int owner = 0;
                for (int n = 0; n < 24; ++n) {
                    // Twenty-four seed points come from the hash with seed 6, the same for every
                    // pixel, so all pixels agree on the cells.
                    const double px = hash01(n, 1, 6) * 800, py = hash01(n, 2, 6) * 600;
                    const double d = std::hypot(x - px, y - py);
                    if (d < best) {
                        second = best;
                        best = d;
                        owner = n;
                    } else if (d < second) {
                        second = d;
                    }
                }
                // A pixel within 3 of being equally near two seeds lies on a border and is drawn
                // dark; otherwise the nearest seed's hash picks the cell colour.
                if (second - best < 3) return Rgb{0.05, 0.05, 0.05};
                const double t = hash01(owner, 3, 6);
                return palette(t, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, {1, 1, 1}, {0.0, 0.33, 0.67});
            });
        }
        case 7:  // spiral arms
            return fill([](double x, double y) {
                const double dx = x - 400, dy = y - 300;
                const double a = std::atan2(dy, dx), r = std::hypot(dx, dy);
                const double s = std::sin(a * 5 + r / 18.0);
                return palette(s * 0.25 + r / 900.0, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, {1, 0.7, 0.4},
                               {0.0, 0.15, 0.2});
            });
        case 8:  // raster bars
            return fill([](double x, double y) {
                Rgb c{0.0, 0.0, 0.05};
                for (int bar = 0; bar < 7; ++bar) {
                    // Bar centres start at 60, 140, ... 540 and wave by up to 20 pixels across x;
                    // where bars overlap, the later bar replaces the earlier.
                    const double centre = 60 + bar * 80 + 20 * std::sin(x / 90.0 + bar);
                    const double d = std::fabs(y - centre);
                    if (d < 22) {
                        const double l = 1.0 - d / 22.0;
                        const Rgb hue = palette(bar / 7.0, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, {1, 1, 1},
                                                {0.0, 0.33, 0.67});
                        // l is 1 on the bar's centre line and 0 at 22 pixels away; the extra 0.2 l
                        // squared adds a pale highlight in the middle.
                        c = {hue.r * l + 0.2 * l * l, hue.g * l + 0.2 * l * l, hue.b * l + 0.2 * l * l};
                    }
                }
                return c;
            });
        case 9:  // a fractal coastline
            return fill([](double x, double y) {
                const std::complex<double> c((x - 520) / 260.0, (y - 300) / 260.0);
                std::complex<double> z = 0;
                int n = 0;
                // Escape-time iteration of z = z squared + c: points still bounded after 64 steps
                // are drawn black, and the others are coloured by how many steps they took.
                while (n < 64 && std::norm(z) < 4.0) {
                    z = z * z + c;
                    ++n;
                }
                if (n == 64) return Rgb{0.0, 0.0, 0.0};
                return palette(n / 32.0, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, {1, 1, 0.5}, {0.8, 0.9, 0.3});
            });
        case 10:  // rain over chrome
            return fill([](double x, double y) {
                const double chrome = 0.5 + 0.4 * std::sin(y / 60.0 + std::sin(x / 150.0) * 2.0);
                Rgb c{chrome * 0.8, chrome * 0.85, chrome};
                const int column = int(x) / 6;
                const double start = hash01(column, 0, 10) * 600, len = 30 + hash01(column, 1, 10) * 80;
                // Each 6-pixel column draws rain only in its first pixel, as one streak whose
                // start and length come from the column's hash; fmod wraps a streak past the
                // bottom to the top.
                if (int(x) % 6 == 0 && std::fmod(y - start + 600, 600) < len) return Rgb{0.9, 0.95, 1.0};
                return c;
            });
        case 11:  // diamonds
            return fill([](double x, double y) {
                const double v = std::sin(x / 20.0) * std::sin(y / 20.0);
                const double w = std::sin((x + y) / 45.0);
                return palette(v * 0.5 + w * 0.2, {0.5, 0.4, 0.3}, {0.4, 0.4, 0.4}, {1, 1, 1}, {0.6, 0.3, 0.1});
            });
        default:  // moire of two line fans
            return fill([](double x, double y) {
                // Both fans centre below the picture at y = 700, and the factor 90 gives 90 sine
                // cycles per radian, dense enough for the two fans to beat into a moire.
                const double a = std::sin(std::atan2(y - 700, x - 200) * 90.0);
                const double b = std::sin(std::atan2(y - 700, x - 600) * 90.0);
                const double t = (a + b) * 0.25 + 0.5;
                return Rgb{0.2 + 0.6 * t, 0.1 + 0.3 * t, 0.3 + 0.2 * (1 - t)};
            });
    }
}

}  // namespace

qnb::PixelImage make_title_picture() {
    qnb::PixelImage image = fill([](double x, double y) {
        return plasma(x, y, 1.3, {0.5, 0.2, 0.3}, {0.5, 0.3, 0.3}, {1, 1, 1}, {0.0, 0.2, 0.4});
    });
    centred_text(image, 200, "Tovrelanquistum", 4, 0xFFFFFF);
    centred_text(image, 290, "a music disk", 2, 0x40E0FF);
    centred_text(image, 520, "13 tracks - arrows, space, tab, return, f, w, q", 1, 0xFFFFFF);
    return image;
}

qnb::PixelImage make_track_picture(int k) {
    qnb::PixelImage image = effect(k);
    char number[16];
    // k is zero-based, so track 0 shows "01".
    std::snprintf(number, sizeof number, "%02d", k + 1);
    // The number sits low on the right, clear of the boxes the player draws at the top.
    shadowed_text(image, kPictureWidth - text_width(number, 12) - 20, kPictureHeight - 16 * 12 - 10, number, 12,
                  0xFFFFFF);
    return image;
}

qnb::PixelImage make_greetings_picture() {
    qnb::PixelImage image = fill([](double x, double y) {
        const double r = std::hypot(x - 400, y - 300);
        return palette(r / 400.0 + std::sin(std::atan2(y - 300, x - 400) * 6) * 0.05, {0.6, 0.5, 0.4},
                       {0.4, 0.4, 0.3}, {1, 1, 1}, {0.1, 0.2, 0.3});
    });
    centred_text(image, 240, "Greetings!", 6, 0xFFFFFF);
    return image;
}

qnb::PixelImage make_funny_picture() {
    // A big grinning face on a checkered floor.
    qnb::PixelImage image = fill([](double x, double y) {
        const bool check = (int(x) / 50 + int(y) / 50) % 2 == 0;
        Rgb c = check ? Rgb{0.3, 0.7, 0.3} : Rgb{0.2, 0.5, 0.2};
        const double d = std::hypot(x - 400, y - 300);
        if (d < 230) c = {1.0, 0.85, 0.1};
        if (d >= 230 && d < 240) c = {0.2, 0.1, 0.0};
        if (std::hypot(x - 320, y - 230) < 35 || std::hypot(x - 480, y - 230) < 35) c = {0.1, 0.05, 0.0};
        if (std::hypot(x - 330, y - 220) < 10 || std::hypot(x - 490, y - 220) < 10) c = {1, 1, 1};
        const double m = std::hypot(x - 400, y - 300);
        if (y > 320 && m > 130 && m < 160) c = {0.6, 0.1, 0.1};
        return c;
    });
    centred_text(image, 40, "smile!", 4, 0xFFFFFF);
    return image;
}

qnb::PixelImage make_flat_picture(uint32_t rgb) {
    return fill([rgb](double, double) {
        // The colour packs red in the low byte, then green, then blue, the reverse of the 0xRRGGBB
        // used for text colours.
        return Rgb{(rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, ((rgb >> 16) & 0xFF) / 255.0};
    });
}

}  // namespace mediagen
