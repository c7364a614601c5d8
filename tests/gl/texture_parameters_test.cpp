// The per-texture record of wrap and filter parameters, on a real texture: OpenGL hears of a
// parameter only when it changes for that texture.
#include "runtime/gl/texture_parameters.h"

#include "gfx2d/draw_fixture.h"

namespace qnb {
namespace {

using testing::DrawTest;

class TextureParameters : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        forget_texture_parameters(texture_);
    }
    void TearDown() override {
        glDeleteTextures(1, &texture_);
        DrawTest::TearDown();
    }
    static GLint parameter(GLenum name) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }
    // Changes behind the record's back, to see whether the next apply touches OpenGL.
    static void set_behind(GLenum name, GLint value) { glTexParameteri(GL_TEXTURE_2D, name, value); }

    GLuint texture_ = 0;
};

TEST_F(TextureParameters, OnlyChangedParametersReachOpenGL) {
    apply_texture_parameters(texture_, TextureWrap::kClampToEdge, TextureFilter::kLinear);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    // The same again is not sent: what was set behind the record stays.
    set_behind(GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    set_behind(GL_TEXTURE_WRAP_S, GL_REPEAT);
    apply_texture_parameters(texture_, TextureWrap::kClampToEdge, TextureFilter::kLinear);
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    // A changed wrap is sent, the unchanged filter is not; "as it is" never touches the filter.
    apply_texture_parameters(texture_, TextureWrap::kRepeat, TextureFilter::kAsItIs);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    // Forgotten (a deleted name, a new context), everything is sent again.
    forget_texture_parameters(texture_);
    apply_texture_parameters(texture_, TextureWrap::kRepeat, TextureFilter::kLinear);
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    // What code making a texture set itself is noted and not sent again.
    set_behind(GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    note_texture_parameters(texture_, TextureWrap::kRepeat, TextureFilter::kNearest);
    set_behind(GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    apply_texture_parameters(texture_, TextureWrap::kRepeat, TextureFilter::kNearest);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
}

}  // namespace
}  // namespace qnb
