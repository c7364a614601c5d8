// The disk's catalogue and build values, without a window.
#include <gtest/gtest.h>

#include <set>

#include "app/track_catalogue.h"
#include "runtime/files/platform_info.h"

namespace {

using qnb::RtArray;
using qnb::RtString;
using namespace qnb::disk;

TEST(Catalogue, EntriesNameTheirNumberedFilesAndFitTheScreen) {
    RtArray<TrackRecord> track;
    track.dim(13, 0, 0, 0);
    // Indexes 0 to 12 are read below.
    fill_catalogue(track);
    EXPECT_EQ(track.at(0).music_file, RtString("01.mp3"));
    EXPECT_EQ(track.at(0).picture_file, RtString("01.jpg"));
    // Worked example: index 9 names 10.mp3, because file numbers are the index plus one, written
    // with two digits.
    EXPECT_EQ(track.at(9).music_file, RtString("10.mp3"));
    EXPECT_EQ(track.at(12).music_file, RtString("13.mp3"));
    EXPECT_EQ(track.at(12).picture_file, RtString("13.jpg"));
    std::set<std::string> artists;
    for (int32_t k = 0; k < 13; ++k) {
        for (const RtString* text : {&track.at(k).artist, &track.at(k).title}) {
            // At most 17 printable characters: "Artist: " + 17 cells of 12 pixels fit the box.
            EXPECT_GT(text->length(), 0u) << "entry " << k;
            EXPECT_LE(text->length(), 17u) << text->str();
            // Bytes 32 to 126 are the printable ASCII range.
            for (char c : text->view()) EXPECT_TRUE(c >= 32 && c < 127) << text->str();
        }
        artists.insert(track.at(k).artist.str());
    }
    // Several entries share an artist.
    EXPECT_LT(artists.size(), 13u);
}

TEST(Catalogue, BuildValuesAnswerThePlatformQuery) {
    // The build values come from the catalogue's header and must be registered before
    // platform_info can answer.
    qnb::register_program_info(compiled_stamp, host_identifier, version_text);
    EXPECT_EQ(qnb::platform_info("COMPILED"), RtString("Jul  5 2012-09:11:34"));
    EXPECT_EQ(qnb::platform_info("version"), RtString("001.002"));
    const RtString host = qnb::platform_info("HOSTID");
    ASSERT_EQ(host.length(), 8u);
    // The host identifier must be exactly eight lowercase hexadecimal digits.
    for (char c : host.view()) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << host.str();
}

}  // namespace
