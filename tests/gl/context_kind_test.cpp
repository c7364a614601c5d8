// The context kinds' names and order, the alpha-test level the 2D program compares with, and
// the shader text each kind gets (the program itself is drawn with by every render test).
#include "runtime/gl/context_kind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/gl/draw_program.h"

namespace qnb {
namespace {

TEST(ContextKind, NamesReadBackAndFallBackInTurn) {
    for (GlContextKind kind : {GlContextKind::kCompatibility, GlContextKind::kCore, GlContextKind::kEs2}) {
        GlContextKind read = GlContextKind::kEs2 == kind ? GlContextKind::kCompatibility : GlContextKind::kEs2;
        ASSERT_TRUE(parse_context_kind(context_kind_name(kind), &read));
        EXPECT_EQ(read, kind);
        // Three steps try every kind once and come back.
        EXPECT_NE(next_context_kind(kind), kind);
        EXPECT_EQ(next_context_kind(next_context_kind(next_context_kind(kind))), kind);
    }
    GlContextKind unchanged = GlContextKind::kCore;
    for (const char* bad : {"", "Core", "es3", "compat ", "gles2"}) EXPECT_FALSE(parse_context_kind(bad, &unchanged)) << bad;
    EXPECT_FALSE(parse_context_kind(nullptr, &unchanged));
    EXPECT_EQ(unchanged, GlContextKind::kCore);
}

TEST(ContextKind, AlphaTestLevelIsTheReferenceInEightBitSteps) {
    const struct { bool on; float reference; float level; } cases[] = {
        {false, 0.5f, kNoAlphaTest},  // off: no alpha is at or below it
        {true, 0.05f, 13.0f},         // 12.75 rounds up: alpha 13 is dropped, 14 kept
        {true, 0.5f, 128.0f},
        {true, 0.0f, 0.0f},           // only alpha 0 dropped
        {true, -1.0f, 0.0f},          // clamped as OpenGL clamps the reference
        {true, 2.0f, 255.0f},
        {true, std::nanf(""), 0.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(alpha_test_level(c.on, c.reference), c.level) << c.reference;
}

TEST(ContextKind, ShaderTextStartsWithEachKindsVersion) {
    const struct { GlContextKind kind; const char* version; bool precision; } cases[] = {
        {GlContextKind::kCompatibility, "#version 110\n", false},
        {GlContextKind::kCore, "#version 330 core\n", false},
        {GlContextKind::kEs2, "#version 100\n", true},
    };
    for (const auto& c : cases) {
        const std::string vertex = draw_vertex_shader_source(c.kind);
        const std::string fragment = draw_fragment_shader_source(c.kind);
        EXPECT_EQ(vertex.rfind(c.version, 0), 0u) << c.version;
        EXPECT_EQ(fragment.rfind(c.version, 0), 0u) << c.version;
        // ES fragment shaders have no default float precision; desktop GLSL has no such line.
        EXPECT_EQ(fragment.find("precision mediump float;") != std::string::npos, c.precision) << c.version;
        EXPECT_EQ(vertex.find("precision"), std::string::npos) << c.version;
    }
}

}  // namespace
}  // namespace qnb
