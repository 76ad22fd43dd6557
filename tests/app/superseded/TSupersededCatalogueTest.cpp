/*
 * Tests the superseded catalogue handlers against a fake main window. They cover the old category
 * box items, the profile list filler (Button2Click), the images-menu choice (Button18Click), which
 * sets All_Trant_Number and the six parameter boxes, and the writer (Button5Click), which resets
 * the profile, fills a file row and names the output. TMainWindow builds the two combo box models,
 * the fake parameter boxes and the legacy fields, then hands them to the catalogue. Each handler
 * acts on those same objects, so a test drives a handler and then inspects the boxes and fields it
 * changed.
 */
#include "app/superseded/TSupersededCatalogue.h"
#include "app/settingsform/TOfficeComboBoxModel.h"
#include "tests/app/settingsform/FakeParameterBoxes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using Strings = std::vector<std::string>;

namespace {

// The main window's boxes and fields as the superseded handlers find them.
struct TMainWindow {
    TOfficeComboBoxModel CategoryBox;
    TOfficeComboBoxModel ProfileBox;
    TFakeParameterBoxes Boxes;
    TLegacyMainFields Main;
    // Members are built in declaration order, so every object the catalogue is given already
    // exists when it is constructed; moving this line above the boxes would hand it unbuilt
    // objects.
    TSupersededCatalogue Catalogue{CategoryBox, ProfileBox, Boxes.Views(), Main};
    int ProfileChanges = 0; // the profile box's live change handler

    TMainWindow() {
        // Category row 0 is selected and the profile box gets a one-row placeholder; the change
        // handler is installed only after both loads, so ProfileChanges starts from zero.
        CategoryBox.Load(SupersededCategoryItems(), 0);
        ProfileBox.Load({{"dfd", "dfsdsf", -1}}, 0);
        ProfileBox.OnChange = [this] { ++ProfileChanges; };
        // The writer names outputs after this file: category 12 row 0 into "/out" gives
        // "/out/clip.mp4".
        Main.Profile.Video_AddFileName = "/media/clip.mov";
    }

    // The profile box holds the live rows; only its index matters here.
    void Choose(int AImagesMenuIndex, int AProfileRow) {
        // Thirty blank rows make any row index up to 29 selectable; only the selected index
        // reaches the handler.
        ProfileBox.Load(std::vector<TOfficeItem>(30), AProfileRow);
        Catalogue.Button18Click(AImagesMenuIndex);
    }
    // Old category and row chosen in the old boxes, then the writer.
    void Write(int ACategory, int ARow, TFileRowTexts* ASelectedRow = nullptr,
               std::set<std::string> AFiles = {}, bool ARename = true) {
        CategoryBox.Load(SupersededCategoryItems(), ACategory);
        ProfileBox.Load(std::vector<TOfficeItem>(30), ARow);
        // The writer gets the output folder, the rename flag and a probe that says whether a path
        // is already taken.
        Catalogue.Button5Click({"/out", ARename,
                                [AFiles](const std::string& APath) {
                                    // Only paths in AFiles count as existing files, so with
                                    // "/out/clip.mp4" taken and renaming on, the writer moves on
                                    // to "/out/clip_1.mp4".
                                    return AFiles.count(APath) ? TDiskEntry::File : TDiskEntry::None;
                                }},
                               ASelectedRow);
    }
};

} // namespace

// Seventeen old categories whose image index is not their position: item 12 carries 15 and item 16
// carries 14.
TEST(TSupersededCatalogue, OldCategoryBoxItems) {
    const auto items = SupersededCategoryItems();
    ASSERT_EQ(items.size(), 17u);
    EXPECT_EQ(items[0], (TOfficeItem{"", "常用视频", 0}));
    EXPECT_EQ(items[12], (TOfficeItem{"", "iPad视频", 15}));
    EXPECT_EQ(items[16], (TOfficeItem{"", "MKV视频", 14}));
}

// Category 0 fills 15 profile rows whose image index alternates 0, 1, 0, … and selects row 0.
TEST(TSupersededCatalogue, ProfileListOfAnOldCategory) {
    TMainWindow window;
    window.Catalogue.Button2Click();
    const auto& items = window.ProfileBox.Items();
    ASSERT_EQ(items.size(), 15u);
    for (size_t r = 0; r < items.size(); ++r)
        EXPECT_EQ(items[r].ImageIndex, static_cast<int>(r % 2));
    EXPECT_EQ(items[0].Title, "AVI - 音频视频交错格式(*.avi)");
    EXPECT_EQ(window.ProfileBox.ItemIndex(), 0);
    EXPECT_EQ(window.ProfileChanges, 1) << "selecting row 0 fires the live change handler";

    // Category 16 gives 7 rows, and each of the two fills fires the change handler once even
    // though the list is the same, so the count goes 1 + 2 = 3.
    window.CategoryBox.SetItemIndex(16);
    window.Catalogue.Button2Click();
    window.Catalogue.Button2Click();
    ASSERT_EQ(window.ProfileBox.ItemCount(), 7);
    EXPECT_EQ(window.ProfileBox.Items()[6].Title, "高清的HD MKV视频(*.mkv)");
    EXPECT_EQ(window.ProfileChanges, 3);
    EXPECT_EQ(window.Main.All_Trant_Number, 0) << "the list filler stores no value";

    // With no category selected the list is emptied and nothing fires, so the count stays at 3.
    window.CategoryBox.SetItemIndex(-1);
    window.Catalogue.Button2Click();
    EXPECT_EQ(window.ProfileBox.ItemCount(), 0);
    EXPECT_EQ(window.ProfileChanges, 3);
}

// The images menu's entry stands for the old category.
TEST(TSupersededCatalogue, ChoicesKeyedByTheImagesMenuEntry) {
    // Each case gives the images-menu entry, the profile row, the expected All_Trant_Number, the
    // six box texts and whether the video boxes are enabled. The value is (menu + 1) * 100 + row
    // in every case: 14, 1 gives 1501; -1, 0 gives 0; 0, -1 gives 99. Entries or rows with no
    // catalogue data leave every box empty.
    const Strings none(6, "");
    struct {
        int menu, row, value;
        Strings texts;
        bool videoEnabled;
    } cases[] = {
        {0, 0, 100, {"保持原分辨率", "816 kbps", "25.00", "128 kbps", "44100", "保持原视频模式"}, true},
        {14, 1, 1501, {"1280*720", "1600 kbps", "29.97", "128 kbps", "22050", "保持原视频模式"}, true},
        {14, 5, 1505, {"该格式无视频", "无视频", "无视频", "128 kbps", "22050", "无视频"}, false},
        {6, 0, 700, {"176*144", "128 kbps", "12", "7.4 kbps", "8000", "保持原视频模式"}, true},
        {12, 3, 1303, {"720*576", "1500 kbps", "30.00", "160 kbps", "48000", "保持原视频模式"}, true},
        {14, 7, 1507, none, true},
        {17, 0, 1800, none, true},
        {25, 3, 2603, none, true},
        {-1, 0, 0, none, true},
        {0, -1, 99, none, true},
    };
    for (const auto& c : cases) {
        TMainWindow window;
        // Menu 14 row 5 is a format without video, which disables boxes 0, 1, 2 and 5 first.
        // Setting Video_DisableVideo then checks that every later choice clears it and enables
        // those boxes again.
        window.Choose(14, 5); // four boxes disabled before
        window.Main.Profile.Video_DisableVideo = true;
        window.Choose(c.menu, c.row);
        EXPECT_EQ(window.Main.All_Trant_Number, c.value);
        EXPECT_FALSE(window.Main.Profile.Video_DisableVideo) << c.value;
        const bool v = c.videoEnabled;
        // Boxes 3 and 4, the audio bitrate and sample rate, stay enabled whatever the choice.
        EXPECT_EQ(window.Boxes.Enabled(), (std::vector<bool>{v, v, v, true, true, v})) << c.value;
        EXPECT_EQ(window.Boxes.Texts(), c.texts) << c.value;
        // Empty texts must also mean no list items were loaded into the boxes.
        if (c.texts == none) {
            for (const TFakeParameterBox& box : window.Boxes.Boxes)
                EXPECT_TRUE(box.Items.empty()) << c.value;
        }
    }
}

// Each box fires once when first set; the same choice again fires nothing. Menu 16 row 0 gives the
// same texts as 15, 0, so it fires nothing either. Menu 15 row 1 then changes the resolution but
// not the aspect.
TEST(TSupersededCatalogue, ChangeEventsOnlyForChangedTexts) {
    TMainWindow window;
    window.Choose(15, 0);
    const Strings avi = window.Boxes.Texts();
    for (const TFakeParameterBox& box : window.Boxes.Boxes)
        EXPECT_EQ(box.Changes, 1);
    window.Choose(15, 0);
    for (const TFakeParameterBox& box : window.Boxes.Boxes)
        EXPECT_EQ(box.Changes, 1) << "the same texts again fire nothing";
    window.Choose(16, 0);
    EXPECT_EQ(window.Boxes.Texts(), avi);
    window.Choose(15, 1);
    EXPECT_EQ(window.Boxes[TParameterBox::Resolution].Changes, 2);
    EXPECT_EQ(window.Boxes[TParameterBox::Aspect].Changes, 1);
}

// Row -1 of category 16 writes nothing, leaving bitrates of -1 and empty strings, which are the
// reset values. Category 13 row 8 instead writes -1000 for both bitrates with a dvd target and PAL
// norm.
TEST(TSupersededCatalogue, WriterResetsThenWritesTheRowAndItsColumns) {
    struct {
        int category, row;
        const char* videoCodec;
        const char* tag;
        const char* videoBitrate;
        const char* audioBitrate;
        const char* disableVideo;
        const char* fileExt;
        const char* target;
        const char* norm;
    } cases[] = {
        {0, 0, "mpeg4", "XVID", "816000", "128000", "False", ".avi", "", ""},
        {1, 0, "", "", "-1", "128000", "True", ".mp3", "", ""},
        {13, 8, "", "", "-1000", "-1000", "False", "", "dvd", "PAL"},
        {16, -1, "", "", "-1", "-1", "False", "", "", ""},
        {15, 1, "libx264", "", "1600000", "256000", "False", ".avi", "", ""},
    };
    for (const auto& c : cases) {
        TMainWindow window;
        // Left-over profile strings must be cleared by the reset before the row is written.
        window.Main.Profile.Video_VideoCodec = "left over";
        window.Main.Profile.Video_FileExt = "left over";
        TFileRowTexts row;
        window.Write(c.category, c.row, &row);
        EXPECT_EQ(row[fcVideoCodec], c.videoCodec) << c.category << "," << c.row;
        EXPECT_EQ(row[fcVideoTag], c.tag);
        EXPECT_EQ(row[fcVideoBitrate], c.videoBitrate);
        EXPECT_EQ(row[fcAudioBitrate], c.audioBitrate);
        EXPECT_EQ(row[fcDisableVideo], c.disableVideo);
        EXPECT_EQ(row[fcFileExt], c.fileExt);
        EXPECT_EQ(row[fcTargetType], c.target);
        EXPECT_EQ(row[fcNormType], c.norm);
        EXPECT_EQ(window.Main.Profile.Video_VideoCodec, c.videoCodec);
        EXPECT_EQ(row[fcOutputFile], "") << "the output column is not written";
    }
    TMainWindow window;
    window.Write(16, -1);
    // 1699 is (16 + 1) * 100 - 1, the same formula as the images-menu choice, for category 16 and
    // row -1.
    EXPECT_EQ(window.Main.All_Trant_Number, 1699);
    // With no row written there is no extension, so the name is just the folder and a separator,
    // and the source file name stays as it was.
    EXPECT_EQ(window.Main.Profile.Video_OutPutFileName, "/out/");
    EXPECT_EQ(window.Main.Profile.Video_AddFileName, "/media/clip.mov");
}

TEST(TSupersededCatalogue, WriterNamesTheOutput) {
    const std::set<std::string> taken = {"/out/clip.mp4"};
    TMainWindow window;
    // Without renaming, an output name that is already taken is used as it is.
    window.Write(12, 0, nullptr, taken, false);
    EXPECT_EQ(window.Main.Profile.Video_OutPutFileName, "/out/clip.mp4");
    window.Write(12, 0, nullptr, taken, true);
    EXPECT_EQ(window.Main.Profile.Video_OutPutFileName, "/out/clip_1.mp4");
    // Rows 0 to 3 of category 12 all store a frame rate of "30".
    for (int r = 0; r <= 3; ++r) {
        window.Write(12, r);
        EXPECT_EQ(window.Main.Profile.Video_FrameRate, "30") << r;
    }
    // Category 16 row 1 writes the same libx264 codec and 256000 audio bitrate as category 15 row
    // 1 above.
    window.Write(16, 1);
    EXPECT_EQ(window.Main.Profile.Video_VideoCodec, "libx264");
    EXPECT_EQ(window.Main.Profile.Video_AudioBitrate, 256000);
    // Category 6 row 2 names a .3g2 output and switches the audio to the AMR codec at 10200.
    window.Write(6, 2);
    EXPECT_EQ(window.Main.Profile.Video_OutPutFileName, "/out/clip.3g2");
    EXPECT_EQ(window.Main.Profile.Video_AudioCodec, "libopencore_amrnb");
    EXPECT_EQ(window.Main.Profile.Video_AudioBitrate, 10200);
}
