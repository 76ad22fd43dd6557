#include "app/catalogue/OutputFileName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {
// A name by the rule for the input's stem, the input itself taken as the rows take it.
std::string NameFor(const std::string& AInput, const std::string& AFolder, const std::string& AExtension,
                    bool ARename, const TDiskEntryFunc& AOnDisk, std::vector<std::string> ARows = {},
                    std::size_t AMaxBytes = 255) {
    ARows.push_back(AInput);
    return OutputFileName({FileStem(FileNameOfPath(AInput)), AExtension, AFolder, ARename, AMaxBytes, {}},
                          AOnDisk, ARows);
}
const TDiskEntryFunc None = [](const std::string&) { return TDiskEntry::None; };
} // namespace

TEST(OutputFileName, StemExtensionAndTheFirstFreeNumber) {
    struct {
        const char* input;
        const char* extension;
        bool rename;
        std::set<std::string> onDisk;
        std::vector<std::string> rows;
        const char* output;
    } cases[] = {
        {"/in/movie.avi", ".avi", true, {}, {}, "/out/movie.avi"},
        {"/in/movie.avi", ".avi", true, {"/out/movie.avi"}, {}, "/out/movie_1.avi"},
        {"/in/movie.avi", ".avi", true, {"/out/movie.avi", "/out/movie_1.avi"}, {}, "/out/movie_2.avi"},
        {"/in/movie.avi", ".avi", true, {"/out/movie.avi", "/out/movie_2.avi"}, {}, "/out/movie_1.avi"},
        {"/in/movie.avi", ".avi", false, {"/out/movie.avi"}, {}, "/out/movie.avi"}, // overwritten
        {"/in/a.b.mkv", ".mp4", true, {}, {}, "/out/a.b.mp4"},
        {"/in/clip", ".mp4", true, {}, {}, "/out/clip.mp4"},
        {"/in/.clip", ".mp4", true, {}, {}, "/out/.clip.mp4"},
        {"/in/v.1/clip", ".mp4", true, {}, {}, "/out/clip.mp4"},
        // Another row already holds the name, with nothing on disk yet.
        {"/in/movie.avi", ".avi", true, {}, {"/out/movie.avi"}, "/out/movie_1.avi"},
        {"/in/movie.avi", ".avi", false, {}, {"/out/movie.avi", "/out/movie_1.avi"}, "/out/movie_2.avi"},
        // A numbered name is never an existing file, also when overwriting.
        {"/in/movie.avi", ".avi", false, {"/out/movie_1.avi"}, {"/out/movie.avi"}, "/out/movie_2.avi"},
        // The input itself is never the output, also when overwriting.
        {"/out/movie.avi", ".avi", false, {"/out/movie.avi"}, {}, "/out/movie_1.avi"},
        {"/out/./movie.avi", ".avi", true, {"/out/movie.avi"}, {}, "/out/movie_1.avi"},
        {"/out/movie.avi", ".avi", false, {"/out/movie.avi", "/out/movie_1.avi"}, {}, "/out/movie_2.avi"},
        // A link or a folder is never replaced, also when overwriting.
        {"/in/movie.avi", ".avi", false, {"/out/movie.avi=link"}, {}, "/out/movie_1.avi"},
        {"/in/movie.avi",
         ".avi",
         true,
         {"/out/movie.avi=link", "/out/movie_1.avi=link"},
         {},
         "/out/movie_2.avi"},
    };
    for (const auto& c : cases) {
        const auto exists = [&](const std::string& APath) {
            if (c.onDisk.count(APath + "=link")) return TDiskEntry::Other;
            return c.onDisk.count(APath) ? TDiskEntry::File : TDiskEntry::None;
        };
        EXPECT_EQ(NameFor(c.input, "/out", c.extension, c.rename, exists, c.rows), c.output)
            << c.input << " rename " << c.rename;
    }
}

// The name a row shows is kept while the rule allows it: an own name that
// is free, a numbered one with nothing on disk and no other row there.
TEST(OutputFileName, TheCurrentNameIsKeptWhileTheRuleAllowsIt) {
    struct {
        bool rename;
        const char* current;
        std::set<std::string> onDisk;
        std::vector<std::string> rows;
        const char* output;
    } cases[] = {
        {true, "m_3.avi", {}, {}, "/out/m_3.avi"},
        {false, "m_3.avi", {"/out/m_3.avi"}, {}, "/out/m.avi"},
        {true, "m_3.avi", {"/out/m_3.avi", "/out/m.avi"}, {}, "/out/m_1.avi"},
        {true, "m_3.avi", {}, {"/out/m_3.avi"}, "/out/m.avi"},
        {false, "m.avi", {"/out/m.avi"}, {}, "/out/m.avi"},
        {true, "m.avi", {"/out/m.avi"}, {}, "/out/m_1.avi"},
    };
    for (const auto& c : cases) {
        const auto exists = [&](const std::string& APath) {
            return c.onDisk.count(APath) ? TDiskEntry::File : TDiskEntry::None;
        };
        EXPECT_EQ(OutputFileName({"m", ".avi", "/out", c.rename, 255, c.current}, exists, c.rows), c.output)
            << c.current << " rename " << c.rename;
    }
}

TEST(OutputFileName, FolderSpellingsAndNoFreeName) {
    EXPECT_EQ(NameFor("/in/m.avi", "/out/", ".mp4", true, None), "/out/m.mp4");
    EXPECT_EQ(NameFor("/in/m.avi", "", ".mp4", true, None), "m.mp4");
    EXPECT_EQ(NameFor("/in/m.avi", "/out", ".mp4", true, None, {"/out//m.mp4"}), "/out/m_1.mp4");

    const auto all = [](const std::string&) { return TDiskEntry::File; };
    EXPECT_EQ(NameFor("/in/m.avi", "/out", ".mp4", true, all), "");
    EXPECT_EQ(NameFor("/in/m.avi", "/out", ".mp4", false, all), "/out/m.mp4");
}

TEST(OutputFileName, StemRules) {
    EXPECT_EQ(FileNameOfPath("/a/b.c/d.e"), "d.e");
    EXPECT_EQ(FileNameOfPath("d"), "d");
    EXPECT_EQ(FileStem("a.b.mkv"), "a.b");
    EXPECT_EQ(FileStem(".hidden"), ".hidden");
    EXPECT_EQ(FileStem(".hidden.mkv"), ".hidden");
    EXPECT_EQ(FileStem("trailing."), "trailing");
}

// A name too long for the file system loses the end of its stem, at a
// character boundary; the extension and the number stay.
TEST(OutputFileName, LongNamesAreShortenedToTheFileSystemsLimit) {
    std::string stem = "ab";
    for (int i = 0; i < 83; ++i)
        stem += "视"; // 251 bytes
    std::string kept = "ab";
    for (int i = 0; i < 82; ++i)
        kept += "视"; // 248 bytes
    EXPECT_EQ(NameFor("/in/" + stem + ".mkv", "/out", ".flac", true, None), "/out/" + kept + ".flac");
    EXPECT_EQ(NameFor("/in/" + stem + ".mkv", "/out", ".avi", true, None), "/out/" + stem + ".avi");
    EXPECT_EQ(NameFor("/in/" + stem + ".mp4", "/out", ".flac", true, None, {"/out/" + kept + ".flac"}),
              "/out/" + kept + "_1.flac");
    EXPECT_EQ(NameFor("/in/abcdef.mkv", "/out", ".mp4", true, None, {}, 8), "/out/abcd.mp4");

    EXPECT_EQ(FitFileName("abc", ".mp4", 255), "abc.mp4");
    EXPECT_EQ(FitFileName("视频", ".mp4", 9), "视.mp4");
    EXPECT_EQ(FitFileName("视频", ".mp4", 6), "视频.mp4") << "no character of the stem fits: unchanged";
    EXPECT_EQ(FitFileName("abc", ".extension", 4), "abc.extension");
}
