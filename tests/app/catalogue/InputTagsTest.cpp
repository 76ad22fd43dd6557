// The input's tags (title, artist, album, date, comment) reach every output,
// each format writing them under its own names and reading them back.

#include <gtest/gtest.h>

#include <map>

#include "app/catalogue/ProfileCaptionTable.h"
#include "media/AVBindings.h"
#include "tests/app/catalogue/ProfileRunner.h"
#include "tests/support/FixturePath.h"
#include "tests/support/TTempFolder.h"

namespace {

// The file's global tags as the libraries read them back; none when it does not open.
std::map<std::string, std::string> GlobalTags(const std::string& AFileName) {
    std::map<std::string, std::string> tags;
    AVFormatContext* ic = nullptr;
    if (av::avformat_open_input(&ic, AFileName.c_str(), nullptr, nullptr) < 0) return tags;
    for (const char* key : {"title", "artist", "album", "date", "comment"})
        if (const AVDictionaryEntry* e = av::av_dict_get(ic->metadata, key, nullptr, 0)) tags[key] = e->value;
    av::avformat_close_input(&ic);
    return tags;
}

} // namespace

TEST(InputTags, TheSongsTagsReachEveryOutputFormat) {
    const std::string input = FixturePath("cover_song.mp3");
    const std::map<std::string, std::string> want = {{"title", "Cover Song"},
                                                     {"artist", "Fixture Band"},
                                                     {"album", "Fixture Album"},
                                                     {"date", "2011"},
                                                     {"comment", "Recorded for the tests"}};
    TTempFolder folder;
    TProfileRunner runner;
    ASSERT_TRUE(runner.Loaded()) << runner.LastErrMsg();
    ASSERT_EQ(GlobalTags(input), want) << "the fixture";

    // MP3, M4A, MP4 (iPod) and MKV.
    const int keys[] = {2500, 2904, 700, 900};
    std::vector<std::string> outputs;
    for (int key : keys) {
        outputs.push_back(folder.Path() + std::to_string(key) + ProfileExtension(key));
        ASSERT_TRUE(runner.Add(input, ProfileOptions(key, input, outputs.back())))
            << key << ": " << runner.LastErrMsg();
    }
    EXPECT_EQ(runner.Run(), std::vector<std::string>());
    for (const std::string& output : outputs)
        EXPECT_EQ(GlobalTags(output), want) << output;
}
