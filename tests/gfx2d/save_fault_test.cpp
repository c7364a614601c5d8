// Saving pictures while the disk fills up or the folder refuses new files: the save fails, the
// picture saved before stays as it was, and no temporary file is left beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/gfx2d/image_encoder.h"
#include "support/write_faults.h"
#include "support/temp_folder.h"

namespace qnb {
namespace {

namespace fs = std::filesystem;

// Reads the file's bytes unchanged. A file that cannot be opened reads as an empty string.
std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each byte is i * 7 + i / 13, cut to 8 bits; for example, byte 13 is 91 + 1 = 92. The varied
// bytes keep every format's output well over the 64-byte limit used below.
PixelImage gradient(int w, int h) {
    PixelImage image;
    image.resize(w, h);
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * 7 + i / 13);
    return image;
}

class SaveFaults : public ::testing::Test {
protected:
    // Each test gets a folder of its own, so entries() counts only what the test and the encoder
    // leave there.
    void SetUp() override {
        dir = qnb::test::make_temp_folder("qnb_save_");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { fs::remove_all(dir); }
    // A count of 1 after a failed save means only the target remains and no temporary file was
    // left.
    long entries() const { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); }
    fs::path dir;
};

TEST_F(SaveFaults, AFullDiskKeepsTheOlderPictureInEveryFormat) {
    const PixelImage image = gradient(64, 64);
    for (const char* name : {"shot.png", "shot.jpg", "shot.bmp"}) {
        SCOPED_TRACE(name);
        fs::path target = dir / name;
        std::ofstream(target, std::ios::binary) << "older picture";
        {
            // The file size limit holds only inside this block. It is lifted before the checks and
            // before the save that must succeed.
            test::FullDisk full(64);
            if (!full.active()) GTEST_SKIP() << "this system cannot limit the size of a process's files";
            EXPECT_FALSE(encode_image(RtString(target.string()), image));
        }
        EXPECT_EQ(read_all(target), "older picture");
        EXPECT_EQ(entries(), 1);
        // With the limit gone the same save works, and output over 64 bytes shows that the limit
        // was small enough to cut the first save short.
        EXPECT_TRUE(encode_image(RtString(target.string()), image));
        EXPECT_GT(read_all(target).size(), 64u);
        fs::remove(target);
    }
}

TEST_F(SaveFaults, AReadOnlyFolderKeepsTheOlderPicture) {
    fs::path target = dir / "shot.png";
    std::ofstream(target, std::ios::binary) << "older picture";
    {
        // The folder is locked only in this block, so TearDown can remove it again.
        test::ReadOnlyFolder locked(dir.string());
        if (!locked.active()) GTEST_SKIP() << "this file system cannot refuse new files";
        EXPECT_FALSE(encode_image(RtString(target.string()), gradient(8, 8)));
    }
    EXPECT_EQ(read_all(target), "older picture");
    EXPECT_EQ(entries(), 1);
}

}  // namespace
}  // namespace qnb
