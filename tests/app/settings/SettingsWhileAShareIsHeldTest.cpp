// The settings during use, past the program's start, with a folder or the
// file itself on a share whose calls are held at the door's gate: the
// window waits a slice, never the door's judgement, and what was asked is
// done once the share answers.

#include "app/settings/TSettings.h"
#include "platform/sys/MainThread.h"
#include "tests/app/settings/SettingsFolders.h"
#include "tests/support/THeldFolder.h"

#include <filesystem>
#include <optional>
#include <string>

namespace {

class SettingsWhileAShareIsHeld : public SettingsFolders {
protected:
    void SetUp() override {
        SettingsFolders::SetUp();
        // The window waits its slice, as for the user: the gate holds past it.
        TSettingsFile::SetWindowWaitMs(TFileDoor::SliceMs);
        Share = Root + "/share";
        std::filesystem::create_directories(Share + "/out");
    }
    std::string Share;
};

} // namespace

// A folder chosen on the share is written once the share answers that it
// exists, and one it says is missing is not; a later choice of the same
// setting drops the answer of an earlier one.
TEST_F(SettingsWhileAShareIsHeld, AChosenFolderIsWrittenOnceTheShareAnswersThatItExists) {
    struct TCase {
        const char* Name;
        bool Written;
    };
    for (const TCase& c : {TCase{"out", true}, TCase{"missing", false}}) {
        const std::string folder = Share + "/" + c.Name;
        TSettings settings(IniName());
        std::optional<std::string> told;
        {
            THeldFolder held(Share);
            EXPECT_TRUE(settings.WriteOutputFolder(folder, [&](const std::string& AError) { told = AError; }))
                << c.Name;
            EXPECT_TRUE(held.Answering()) << c.Name << ": the write waited for the door's judgement";
            EXPECT_FALSE(told.has_value()) << c.Name;
            held.Answer();
            EXPECT_TRUE(WaitServingFor([&] { return told.has_value(); }, 30000)) << c.Name;
        }
        EXPECT_TRUE(WaitServingFor([&] { return !settings.File().Pending(); }, 30000));
        ASSERT_TRUE(told.has_value());
        EXPECT_EQ(told->empty(), c.Written) << c.Name << ": " << *told;
        EXPECT_EQ(ReadText(IniName()).find("OutPath=" + folder) != std::string::npos, c.Written) << c.Name;
    }

    TSettings settings(IniName());
    bool told = false;
    {
        THeldFolder held(Share);
        settings.WriteSnapshotFolder(Share + "/out", [&](const std::string&) { told = true; });
        // This one answers at once: waited for whole.
        TSettingsFile::SetWindowWaitMs(TFileDoor::AnswerMs);
        ASSERT_TRUE(settings.WriteSnapshotFolder(Home));
        held.Answer();
    }
    WaitServingFor([] { return false; }, 200); // only shows that the earlier answer changes nothing
    EXPECT_FALSE(told);
    EXPECT_TRUE(WaitServingFor([&] { return !settings.File().Pending(); }, 30000));
    EXPECT_NE(ReadText(IniName()).find("Dir=" + Home), std::string::npos);
}

// A read during use of a settings file on a share not answering yet gives
// what was last seen at once, without taking the file as not answering; the
// file as it is now is read once the share answers.
TEST_F(SettingsWhileAShareIsHeld, AReadDuringUseGivesWhatWasLastSeenAndReadsTheFileOnceItAnswers) {
    const std::string ini = Share + "/option.ini";
    WriteText(ini, "[SnapShot]\r\nPicture=PNG\r\n");
    TSettings settings(ini);
    ASSERT_EQ(settings.ReadSnapshotType(), TSnapshotType::PNG); // the program's start
    WriteText(ini, "[SnapShot]\r\nPicture=GIF\r\n");            // another program changed it
    THeldFolder held(Share);
    EXPECT_EQ(settings.ReadSnapshotType(), TSnapshotType::PNG);
    EXPECT_TRUE(held.Answering()) << "the read waited for the door's judgement";
    EXPECT_FALSE(settings.NotAnswering());
    EXPECT_EQ(settings.ReadSnapshotType(), TSnapshotType::PNG);
    held.Answer();
    EXPECT_TRUE(WaitServingFor([&] { return settings.ReadSnapshotType() == TSnapshotType::GIF; }, 30000));
    EXPECT_FALSE(settings.NotAnswering());
}

// The start's first read of a settings file on a share that has not
// answered within the start's wait: the start goes on with the defaults,
// writing nothing back, and takes what the file holds once it answers.
TEST_F(SettingsWhileAShareIsHeld, TheStartGoesOnWithTheDefaultsAndTakesTheFileOnceItAnswers) {
    const std::string ini = Share + "/option.ini";
    WriteText(ini, "[Skin]\r\nSetSkin=2\r\n");
    THeldFolder held(Share);
    TSettings settings(ini);
    EXPECT_EQ(settings.ReadSkinIndex(11), 0) << "the defaults meanwhile";
    EXPECT_TRUE(held.Answering()) << "the start waited for the door's judgement";
    EXPECT_FALSE(settings.NotAnswering());
    held.Answer();
    EXPECT_TRUE(WaitServingFor([&] { return settings.ReadSkinIndex(11) == 2; }, 30000));
    EXPECT_EQ(ReadText(ini), "[Skin]\r\nSetSkin=2\r\n");
}
