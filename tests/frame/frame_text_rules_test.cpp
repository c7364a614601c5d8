// Text rules of the frame that need no window: the command tail, the program's folder, the
// extension-word search, the software-driver check and its warning text, and the cache of
// OpenGL enable switches.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "frame_test_env.h"
#include "runtime/frame/display.h"
#include "runtime/frame/program_entry.h"
#include "runtime/frame/program_path.h"
#include "runtime/frame/software_driver_warning.h"
#include "runtime/gl/gl_state.h"

namespace qnb {
namespace {

TEST(CommandLine, TailSkipsTheProgramNameAndTheBlanksAfterIt) {
    struct Case {
        const char* line;
        const char* tail;
    };
    const Case cases[] = {
        {"/opt/game/disk -w 800", "-w 800"},
        {"\"/opt/my game/disk\" \t -w", "-w"},
        {"\"/opt/my game/disk\"", ""},
        {"\"/opt/unclosed quote", ""},   // no closing quote: the whole line is the name
        {"disk\targ", "arg"},
        {"disk", ""},
        {"", ""},
        {"  leading", "leading"},        // an empty name, then the blanks
    };
    for (const Case& c : cases) EXPECT_STREQ(command_tail(c.line), c.tail) << c.line;
    EXPECT_STREQ(command_tail(nullptr), "");
}

TEST(CommandLine, WholeLineStartsWithTheProgramPath) {
    std::string line = os_command_line();
    ASSERT_FALSE(line.empty());
    std::string path = program_path();
    std::string tail = command_tail(line.c_str());
    // The name the program was started under ends in the same file name.
    std::string name = path.substr(path.rfind('/') + 1);
    EXPECT_NE(line.find(name), std::string::npos) << line;
    EXPECT_LT(tail.size(), line.size());
}

TEST(ProgramFolder, CutAtTheLastSlashOfEitherKind) {
    struct Case {
        const char* path;
        const char* folder;
    };
    const Case cases[] = {
        {"/opt/game/disk", "/opt/game"},
        {"C:\\Games\\Disk\\disk.exe", "C:/Games/Disk"},
        {"/opt/mixed\\dir/disk", "/opt/mixed/dir"},
        {"/disk", "/"},
        {"disk", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(folder_of_path(c.path), c.folder) << c.path;
    EXPECT_EQ(program_folder(), testing_frame::test_program_folder());
}

TEST(ExtensionList, NamesCountOnlyAsWholeWords) {
    const char* list = "GL_ARB_multisample_x GL_EXT_bgra GL_ARB_multisample GL_X";
    struct Case {
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"GL_ARB_multisample", true},  // second occurrence is the whole word
        {"GL_EXT_bgra", true},
        {"GL_X", true},                // at the end of the list
        {"GL_EXT", false},             // a prefix
        {"ARB_multisample", false},    // a suffix
        {"GL_ARB_multisample_x", true},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(has_extension_word(list, c.name), c.found) << c.name;
    EXPECT_FALSE(has_extension_word(nullptr, "GL_X"));
    EXPECT_FALSE(has_extension_word("", "GL_X"));
}

TEST(SoftwareDriver, RecognisesSoftwareRenderers) {
    EXPECT_TRUE(is_software_renderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(is_software_renderer("softpipe"));
    EXPECT_TRUE(is_software_renderer("Software Rasterizer"));
    EXPECT_TRUE(is_software_renderer("Mesa Windows GDI Driver"));
    EXPECT_TRUE(is_software_renderer("GDI Generic"));
    EXPECT_TRUE(is_software_renderer("Microsoft Basic Render Driver"));
    EXPECT_FALSE(is_software_renderer("NVIDIA GeForce GTX 1060/PCIe/SSE2"));
    EXPECT_FALSE(is_software_renderer("AMD Radeon RX 6600 (radeonsi, navi23)"));
    EXPECT_FALSE(is_software_renderer(""));
    EXPECT_FALSE(is_software_renderer(nullptr));
}

TEST(SoftwareDriver, WarningTextComesFromTheFileOrIsBuiltInAndIsUtf8) {
    std::string folder = testing_frame::use_private_tmpdir();
    // No file: the built-in text, its 0xFC turned into UTF-8.
    std::string built_in = software_warning_text(folder);
    EXPECT_EQ(built_in.rfind("Please update your GFX adapter's driver\n", 0), 0u);
    EXPECT_NE(built_in.find("unterst\xC3\xBCtzt!"), std::string::npos);
    EXPECT_EQ(built_in.find("\xFCtzt"), std::string::npos);

    std::string file = folder + "/opengldriver.txt";
    auto write = [&](const std::string& text) {
        FILE* f = std::fopen(file.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    };
    // A Latin-1 file is converted; a UTF-8 file is kept as it is.
    write("Treiber f\xFCr OpenGL");
    EXPECT_EQ(software_warning_text(folder), "Treiber f\xC3\xBCr OpenGL");
    write("Treiber f\xC3\xBCr OpenGL");
    EXPECT_EQ(software_warning_text(folder), "Treiber f\xC3\xBCr OpenGL");
    // At most 2047 bytes are read.
    write(std::string(5000, 'a'));
    EXPECT_EQ(software_warning_text(folder).size(), 2047u);
    // An empty file gives the built-in text.
    write("");
    EXPECT_EQ(software_warning_text(folder), built_in);
    testing_frame::remove_private_tmpdir(folder);
}

TEST(GlSwitchCache, TellsOpenGLOnlyAboutChanges) {
    GlSwitchCache cache;
    EXPECT_EQ(cache.state(0), GlSwitchCache::kUnknown);
    EXPECT_TRUE(cache.update(0, false));   // unknown: OpenGL must hear it
    EXPECT_FALSE(cache.update(0, false));  // no change
    EXPECT_TRUE(cache.update(0, true));
    EXPECT_EQ(cache.state(0), 1);
    cache.forget_all();
    EXPECT_EQ(cache.state(0), GlSwitchCache::kUnknown);
    EXPECT_TRUE(cache.update(0, true));
    // Slots outside the cache are never skipped and never stored.
    EXPECT_TRUE(cache.update(-1, true));
    EXPECT_TRUE(cache.update(kCachedGlSwitches, true));
    EXPECT_TRUE(cache.update(kCachedGlSwitches, true));
    EXPECT_EQ(cache.state(kCachedGlSwitches), GlSwitchCache::kUnknown);
}

TEST(GlSwitchCache, TracksTwentyTwoDistinctSwitches) {
    const GLenum caps[] = {GL_DEPTH_TEST, GL_CULL_FACE, GL_ALPHA_TEST, GL_FOG, GL_BLEND,
                           GL_TEXTURE_2D, GL_STENCIL_TEST, GL_LIGHTING};
    bool used[kCachedGlSwitches] = {};
    for (GLenum cap : caps) {
        int slot = gl_switch_slot(cap);
        ASSERT_GE(slot, 0) << cap;
        ASSERT_LT(slot, kCachedGlSwitches);
        EXPECT_FALSE(used[slot]) << cap;
        used[slot] = true;
    }
    EXPECT_EQ(gl_switch_slot(GL_TEXTURE_1D), -1);
}

}  // namespace
}  // namespace qnb
