/*
 * Tests the model file codec and the lookup that snaps normals to a fixed table. A three-frame
 * sample model is encoded, written to disk, and read back both from disk and from a memory file
 * name, then compared field by field. Normals come back as table vectors and colours as float
 * channels. The table lookup is checked against a brute-force scan over random, near-tie, border
 * and non-finite inputs. Hand-built byte files, made with Bytes, cover the older 1.02 layout,
 * truncation, impossible counts and foreign formats, and LogFolder captures the decoder's error
 * log.
 */
#include "runtime/model3d/model_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <filesystem>

#include "runtime/files/memory_file.h"
#include "runtime/model3d/normal_table.h"
#include "support/environment_changes.h"
#include "support/temp_folder.h"
#include "runtime/os/system_folders.h"

namespace qnb {
namespace {

// Four colours: 0xFFFFFFFF and 0xFFFFFFFC read back as white, while 0xFFFFFFFB stays a colour.
// colour_index is k % 4, so vertex 4 reuses colour 0. u and v do not depend on the frame, and
// positions are compared exactly after the round trip.
Model sample_model() {
    Model model;
    model.colours = {0x00336699u, 0xFFFFFFFFu, 0xFFFFFFFCu, 0xFFFFFFFBu};
    for (int f = 0; f < 3; ++f) {
        std::vector<ModelVertex> frame;
        for (int k = 0; k < 5; ++k) {
            ModelVertex v;
            v.x = float(k) + 0.25f * float(f);
            v.y = -float(k) * 2;
            v.z = 1000.5f + float(f);
            v.nx = float(k) - 2;  // not unit length: the writer normalises
            v.ny = 1;
            v.nz = float(f);
            v.u = 0.125f * float(k);
            v.v = 1 - 0.125f * float(k);
            v.colour_index = uint8_t(k % 4);
            frame.push_back(v);
        }
        model.frames.push_back(frame);
    }
    return model;
}

TEST(NormalTable, EveryTableVectorMapsToItsOwnIndex) {
    EXPECT_FLOAT_EQ(kModelNormals[0][0], -0.525731f);
    EXPECT_FLOAT_EQ(kModelNormals[1][1], 0.238856f);
    EXPECT_FLOAT_EQ(kModelNormals[161][2], -0.425325f);
    for (int i = 0; i < kModelNormalCount; ++i) {
        const float* t = kModelNormals[i];
        EXPECT_EQ(nearest_normal_index(t[0], t[1], t[2]), i);
        EXPECT_EQ(nearest_normal_index(t[0] * 3, t[1] * 3, t[2] * 3), i);  // length does not matter
    }
}

// The choice as a scan of the whole table: normalise unless the squared length is 1e-7 or
// less, then the smallest |n . (n - t)|, a later equal value replacing an earlier one, an
// exact 0 ending the scan. The runtime's lookup must agree with it everywhere.
uint8_t scanned_normal_index(float nx, float ny, float nz) {
    // A length at or below the 1e-7 threshold is left unnormalised.
    const float squared = nx * nx + ny * ny + nz * nz;
    if (squared > 1e-7f) {
        const float length = std::sqrt(squared);
        nx /= length;
        ny /= length;
        nz /= length;
    }
    // NaN components make every d NaN. Then d <= best never holds, and the result stays 0.
    float best = 10000.0f;
    int best_index = 0;
    for (int i = 0; i < kModelNormalCount; ++i) {
        const float* t = kModelNormals[i];
        // n . (n - t) is |n|^2 - n . t, which for unit n is 1 - n . t, so the smallest value marks
        // the table vector closest in direction.
        const float d = std::fabs(nx * (nx - t[0]) + ny * (ny - t[1]) + nz * (nz - t[2]));
        if (d <= best) {
            best = d;
            best_index = i;
            if (d == 0) break;
        }
    }
    return uint8_t(best_index);
}

TEST(NormalTable, LookupAgreesWithTheWholeTableScan) {
    // A fixed seed keeps any reported mismatch reproducible.
    std::mt19937 rng(2024);
    std::normal_distribution<float> gauss;
    std::uniform_real_distribution<float> unit(-1, 1);
    size_t checked = 0;
    auto check = [&](float x, float y, float z) {
        ++checked;
        const uint8_t expected = scanned_normal_index(x, y, z), got = nearest_normal_index(x, y, z);
        if (got != expected)
            ADD_FAILURE() << x << ", " << y << ", " << z << ": " << int(got) << " instead of " << int(expected);
        // Returning false stops each loop at the first mismatch, so one fault gives one failure
        // line.
        return got == expected;
    };
    // Random directions at random lengths.
    for (int i = 0; i < 300000; ++i) {
        // Lengths spread from 1e-4 to 1e4.
        const float scale = std::pow(10.0f, unit(rng) * 4);
        if (!check(gauss(rng) * scale, gauss(rng) * scale, gauss(rng) * scale)) return;
    }
    // Near the table vectors, halfway between pairs and among triples of them, where the
    // distances nearly tie, at several small offsets.
    for (int i = 0; i < kModelNormalCount; ++i) {
        const float* a = kModelNormals[i];
        for (int j = 0; j < kModelNormalCount; ++j) {
            const float* b = kModelNormals[j];
            const float* c = kModelNormals[(i + j) % kModelNormalCount];
            for (float offset : {0.0f, 1e-7f, 1e-5f, 1e-3f}) {
                const float ox = unit(rng) * offset, oy = unit(rng) * offset, oz = unit(rng) * offset;
                if (j == 0 && !check(a[0] + ox, a[1] + oy, a[2] + oz)) return;
                if (!check(a[0] + b[0] + ox, a[1] + b[1] + oy, a[2] + b[2] + oz)) return;
                if (!check(a[0] + b[0] + c[0] + ox, a[1] + b[1] + c[1] + oy, a[2] + b[2] + c[2] + oz)) return;
            }
        }
    }
    // On and beside the lookup's own borders: equal largest components, and component ratios
    // on a fine grid that includes every cell edge.
    for (int i = 0; i <= 256; ++i) {
        // r runs from -1 to 1 in steps of 1/128, giving 257 values.
        const float r = -1 + float(i) / 128;
        for (float nudge : {0.0f, 1e-6f, -1e-6f})
            for (int sign = 0; sign < 8; ++sign) {
                // Sign bits 1, 2 and 4 choose the sign of x, y and z, covering all eight octants.
                const float sx = sign & 1 ? -1.0f : 1.0f, sy = sign & 2 ? -1.0f : 1.0f, sz = sign & 4 ? -1.0f : 1.0f;
                if (!check(sx, sy * (r + nudge), sz * unit(rng))) return;
                // With nudge 0, x and y have equal largest magnitude. The nudge puts x just above
                // or below the tie.
                if (!check(sx * (1 + nudge), sy, sz * r)) return;
                if (!check(sx * r, sy * (1 + nudge), sz)) return;
            }
    }
    // Lengths the lookup does not normalise or cannot: tiny, zero, huge, infinite and NaN.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    for (float x : {0.0f, -0.0f, 1e-4f, 2e-4f, 3e-4f, 1e20f, -1e30f, inf, -inf, nan, 0.5f})
        for (float y : {0.0f, 1e-4f, -3e-4f, 1e19f, inf, nan, -0.5f})
            for (float z : {0.0f, -2e-4f, 1e-30f, -1e25f, inf, nan, 0.25f})
                if (!check(x, y, z)) return;
    // This line is reached only if no mismatch returned early. The bound confirms that the loops
    // ran at full size.
    EXPECT_GT(checked, 500000u);
}

TEST(ModelFile, WriteAndReadBackThroughDiskAndMemoryFiles) {
    const Model original = sample_model();
    const std::string pattern = qnb::test::make_temp_file("qnb_model_");
    ASSERT_FALSE(pattern.empty());
    ASSERT_TRUE(write_model_file(RtString(pattern), original));
    std::vector<uint8_t> bytes = encode_model(original);
    // Worked size: 24 header bytes, 4 colours at 4 bytes, 5 entries at 8 bytes, then 3 frames of 4
    // + 5 x 14 bytes each, giving 24 + 16 + 40 + 222 = 302.
    EXPECT_EQ(bytes.size(), 24u + 4 * 4 + 5 * 8 + 3 * (4 + 5 * 14));

    Model from_disk, from_memory;
    ASSERT_EQ(read_model_file(RtString(pattern), from_disk), ModelReadResult::kRead);
    ASSERT_EQ(read_model_file(memory_file_name(bytes.data(), bytes.size()), from_memory), ModelReadResult::kRead);
    // The file is removed before the comparisons, so a failing ASSERT in them does not leave it
    // behind.
    std::filesystem::remove(pattern);
    for (const Model* read : {&from_disk, &from_memory}) {
        ASSERT_EQ(read->frame_count(), 3);
        EXPECT_EQ(read->colours, original.colours);
        for (int f = 0; f < 3; ++f) {
            for (int k = 0; k < 5; ++k) {
                const ModelVertex& a = original.frames[size_t(f)][size_t(k)];
                const ModelVertex& b = read->frames[size_t(f)][size_t(k)];
                EXPECT_EQ(b.x, a.x);
                EXPECT_EQ(b.y, a.y);
                EXPECT_EQ(b.z, a.z);
                EXPECT_EQ(b.u, a.u);
                EXPECT_EQ(b.v, a.v);
                EXPECT_EQ(b.colour_index, a.colour_index);
                // Normals are stored as a table index, so the read normal is the table vector
                // nearest the written one. The written normals are not unit length.
                const float* t = kModelNormals[nearest_normal_index(a.nx, a.ny, a.nz)];
                EXPECT_EQ(b.nx, t[0]);
                EXPECT_EQ(b.ny, t[1]);
                EXPECT_EQ(b.nz, t[2]);
                EXPECT_NEAR(b.nx * b.nx + b.ny * b.ny + b.nz * b.nz, 1.0, 1e-5);
            }
        }
    }
    // Colours: 0x00336699 is red 0x99, green 0x66, blue 0x33; 0xFFFFFFFC and above are white.
    const auto& frame = from_memory.frames[0];
    // The low byte is red, the next green, the next blue, and alpha is 1.
    EXPECT_FLOAT_EQ(frame[0].red, 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(frame[0].green, 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(frame[0].blue, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(frame[0].alpha, 1.0f);
    // Colours 1 and 2 are white, so all four channels are 1 and sum to 4.
    for (int k : {1, 2}) {
        EXPECT_EQ(frame[size_t(k)].red + frame[size_t(k)].green + frame[size_t(k)].blue + frame[size_t(k)].alpha, 4.0f);
    }
    EXPECT_FLOAT_EQ(frame[3].red, 0xFB / 255.0f);  // 0xFFFFFFFB is a colour, not white
    EXPECT_EQ(frame[3].colour_value, 0xFFFFFFFBu);
}

// SetUp points the temp-folder variable at a fresh folder, so the decoder's ErrorLog.txt lands
// there. TearDown removes the log before rmdir, which needs an empty folder, and then unsets the
// variable.
class LogFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = qnb::test::make_temp_folder("qnb_modellog_");
        ASSERT_FALSE(folder_.empty());
        qnb::test::set_env(qnb::os::temp_folder_variable(), folder_.c_str());
    }
    void TearDown() override {
        std::remove((folder_ + "/ErrorLog.txt").c_str());
        rmdir(folder_.c_str());
        qnb::test::unset_env(qnb::os::temp_folder_variable());
    }
    // Gives an empty string if no log was written.
    std::string log_text() const {
        std::ifstream in(folder_ + "/ErrorLog.txt");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string folder_;
};

// Overwrites the 8-byte version that follows the 4-byte magic.
void set_version(std::vector<uint8_t>& bytes, double version) { std::memcpy(bytes.data() + 4, &version, 8); }

// One line is logged per refusal, in order, with the version at two decimals and NaN shown as
// "nan". A refused decode also empties a model that held the sample.
TEST_F(LogFolder, VersionsOutsideTheRangeAreRefusedWithTheMessage) {
    std::vector<uint8_t> bytes = encode_model(sample_model());
    Model model = sample_model();
    set_version(bytes, 2.5);
    EXPECT_EQ(decode_model(bytes.data(), bytes.size(), model), ModelReadResult::kFailed);
    EXPECT_EQ(model.frame_count(), 0);
    set_version(bytes, 1.01);
    EXPECT_EQ(decode_model(bytes.data(), bytes.size(), model), ModelReadResult::kFailed);
    set_version(bytes, std::nan(""));
    EXPECT_EQ(decode_model(bytes.data(), bytes.size(), model), ModelReadResult::kFailed);
    EXPECT_EQ(log_text(),
              "Wrong .qnm version: 2.50. Can use 1.02-2.00\n"
              "Wrong .qnm version: 1.01. Can use 1.02-2.00\n"
              "Wrong .qnm version: nan. Can use 1.02-2.00\n");
}

// Little-endian builder for hand-made files.
struct Bytes {
    std::vector<uint8_t> data;
    template <class T>
    Bytes& put(T value) {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        data.insert(data.end(), raw, raw + sizeof(T));
        return *this;
    }
};

TEST(ModelFile, OlderFrameLayoutScalesPackedPositionsAndNegatesV) {
    Bytes file;
    file.put(kModelMagic).put(1.02).put(int32_t(1)).put(int32_t(1)).put(int32_t(2));
    file.put(uint32_t(0x000000FF));
    file.put(0.5f).put(0.25f).put(0.75f).put(0.0f);
    file.put(int32_t(2));
    file.put(2.0f).put(1.0f).put(0.5f).put(-10.0f).put(0.0f).put(100.0f);
    for (uint8_t b : {3, 4, 8, 5, 0}) file.put(b);
    for (uint8_t b : {0, 0, 0, 161, 7}) file.put(b);  // colour index 7 is beyond the table
    Model model;
    ASSERT_EQ(decode_model(file.data.data(), file.data.size(), model), ModelReadResult::kRead);
    ASSERT_EQ(model.frame_count(), 1);
    const ModelVertex& a = model.frames[0][0];
    EXPECT_EQ(a.x, -4.0f);
    EXPECT_EQ(a.y, 4.0f);
    EXPECT_EQ(a.z, 104.0f);
    EXPECT_EQ(a.u, 0.5f);
    EXPECT_EQ(a.v, -0.25f);
    EXPECT_EQ(a.nx, kModelNormals[5][0]);
    EXPECT_EQ(a.red, 1.0f);
    EXPECT_EQ(a.green, 0.0f);
    const ModelVertex& b = model.frames[0][1];
    EXPECT_EQ(b.v, -0.0f);
    EXPECT_EQ(b.nz, kModelNormals[161][2]);
    EXPECT_EQ(b.alpha, 1.0f);  // no such colour: white
    EXPECT_EQ(b.blue, 1.0f);
}

TEST(ModelFile, EveryTruncationFailsCleanly) {
    std::vector<uint8_t> bytes = encode_model(sample_model());
    // Every prefix length from 0 to one short of the full file.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // A copy of exactly n bytes, so any read past it is seen by the sanitizers.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        Model model = sample_model();
        ModelReadResult result = decode_model(cut.data(), cut.size(), model);
        // Fewer than 4 bytes cannot hold the magic, so the data is reported as another format
        // rather than a failure. The model starts as the sample, so an empty result shows that
        // decode clears it.
        EXPECT_EQ(result, n < 4 ? ModelReadResult::kOtherFormat : ModelReadResult::kFailed) << n;
        EXPECT_EQ(model.frame_count(), 0) << n;
        EXPECT_TRUE(model.colours.empty()) << n;
    }
}

// In each case one count is INT32_MAX or negative, while only 14 bytes of payload follow, far
// fewer than such a count needs.
TEST(ModelFile, LyingCountsFailWithoutAllocating) {
    struct Case { int32_t frames, colours, coords, vertices; };
    const Case cases[] = {
        {1, 0x7FFFFFFF, 0, 0}, {1, 0, 0x7FFFFFFF, 0}, {0x7FFFFFFF, 0, 0, 0},
        {1, 0, 0, 0x7FFFFFFF}, {1, -1, 0, 0}, {-3, 0, 0, 0}, {1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        Bytes file;
        file.put(kModelMagic).put(2.0).put(c.frames).put(c.colours).put(c.coords);
        file.put(c.vertices);
        for (int i = 0; i < 14; ++i) file.put(uint8_t(1));
        Model model;
        EXPECT_EQ(decode_model(file.data.data(), file.data.size(), model), ModelReadResult::kFailed)
            << c.frames << " " << c.colours << " " << c.coords << " " << c.vertices;
        EXPECT_EQ(model.frame_count(), 0);
    }
}

TEST(ModelFile, OtherFormatsAndMissingFiles) {
    const uint8_t other[] = {'O', 'B', 'J', ' ', 1, 2, 3, 4};
    Model model;
    // A wrong magic is kOtherFormat, but a file that cannot be opened is kFailed.
    EXPECT_EQ(decode_model(other, sizeof other, model), ModelReadResult::kOtherFormat);
    EXPECT_EQ(read_model_file(RtString("/nonexistent/model.qnm"), model), ModelReadResult::kFailed);
    Model empty;
    std::vector<uint8_t> bytes = encode_model(empty);
    // An empty model round-trips as a valid file with zero frames.
    EXPECT_EQ(decode_model(bytes.data(), bytes.size(), model), ModelReadResult::kRead);
    EXPECT_EQ(model.frame_count(), 0);
}

}  // namespace
}  // namespace qnb
