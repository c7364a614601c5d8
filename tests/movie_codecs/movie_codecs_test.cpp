// FFmpeg's libraries come into the process with the first movie, not with the program: this
// test program, unlike the audio tests, does not link them itself.
#include <gtest/gtest.h>

#include <libavcodec/version.h>
#include <libavformat/version.h>

#include <string>

#include "runtime/audio/movie_codecs.h"
#include "runtime/os/dynamic_library.h"

namespace qnb {
namespace {

bool library_loaded(const std::string& name) {
    os::Library library = os::loaded_library(name.c_str());
    if (library == nullptr) return false;
    os::close_library(library);
    return true;
}

TEST(MovieCodecs, AreLoadedOnFirstNeedWithEveryFunction) {
    const std::string avformat = "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR);
    const std::string avcodec = "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR);
    ASSERT_FALSE(library_loaded(avformat)) << "linked into the program: nothing below would show";
    EXPECT_FALSE(library_loaded(avcodec));

    const MovieCodecs* codecs = movie_codecs();
    ASSERT_NE(codecs, nullptr);
    EXPECT_TRUE(library_loaded(avformat));
    EXPECT_TRUE(library_loaded(avcodec));
#define QNB_EXPECT_FUNCTION(library, name) EXPECT_NE(codecs->name, nullptr) << #name;
    QNB_MOVIE_FUNCTIONS(QNB_EXPECT_FUNCTION)
#undef QNB_EXPECT_FUNCTION
    EXPECT_EQ(movie_codecs(), codecs) << "loaded once";

    // The table works: a context made and freed through it.
    AVFormatContext* format = codecs->avformat_alloc_context();
    ASSERT_NE(format, nullptr);
    codecs->avformat_close_input(&format);
    EXPECT_EQ(format, nullptr);
}

}  // namespace
}  // namespace qnb
