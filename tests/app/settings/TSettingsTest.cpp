#include "app/settings/TSettings.h"

#include "app/settings/SettingsLocation.h"
#include "platform/base/Exception.h"
#include "platform/base/Utf8.h"
#include "platform/sys/MainThread.h"

#include "SettingsFolders.h"

#include <cerrno>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <vector>

namespace fs = std::filesystem;

class Settings : public SettingsFolders {
protected:
    std::string OutputDefault() const { return Home + "/Vantrel视频软件/输出"; }
    std::string SnapshotDefault() const { return Home + "/Vantrel视频软件/快照"; }
    std::string Stored(const char* section, const char* key) const {
        TMemIniFile ini(IniName());
        return ini.ReadString(section, key, "(absent)");
    }
};

// The start-up order: the main window reads the output folder, then the skin;
// the options form reads its section.
TEST_F(Settings, TheFirstStartWritesTheDefaultsInOrderAndCreatesTheOutputFolder) {
    TSettings settings(IniName());
    EXPECT_EQ(settings.ReadOutputFolder(), OutputDefault());
    EXPECT_EQ(settings.ReadSkinIndex(11), 0);
    EXPECT_EQ(settings.ReadOptions(), TConversionOptions{});
    EXPECT_EQ(settings.LastErrMsg(), "");
    EXPECT_TRUE(fs::is_directory(OutputDefault()));
    EXPECT_EQ(ReadText(IniName()),
              "[OutPath]\r\nOutPath=" + OutputDefault() +
                  "\r\n\r\n[Skin]\r\nSetSkin=0\r\n\r\n[Options]\r\nThread_Count=1\r\n"
                  "After_Done=0\r\nThread_Priority=3\r\nOverwrite_File=1\r\nShow_Preview=0\r\n");
}

TEST_F(Settings, WithoutAFileTheSkinStaysAndTheOptionsAreWrittenWhole) {
    TSettings settings(IniName());
    EXPECT_EQ(settings.ReadSkinIndex(11), std::nullopt);
    EXPECT_EQ(ReadText(IniName()), "[Skin]\r\nSetSkin=0\r\n");
    fs::remove(IniName());
    EXPECT_EQ(settings.ReadOptions(), TConversionOptions{});
    EXPECT_EQ(ReadText(IniName()), "[Options]\r\nThread_Count=1\r\nAfter_Done=0\r\nShow_Preview=0\r\n"
                                   "Thread_Priority=3\r\nOverwrite_File=1\r\n");
}

TEST_F(Settings, UnusableValuesAreReplacedByTheirDefaults) {
    using TReader = std::function<std::string(TSettings&)>;
    const TReader skin = [](TSettings& s) { return std::to_string(s.ReadSkinIndex(11).value_or(-1)); };
    const TReader options = [](TSettings& s) {
        TConversionOptions o = s.ReadOptions();
        return std::to_string(o.ThreadCount) + " " + std::to_string(o.AfterDone) + " " +
               std::to_string(o.ThreadPriority) + " " + std::to_string(o.OverwriteFile) + " " +
               std::to_string(o.ShowPreview);
    };
    const TReader output = [](TSettings& s) { return s.ReadOutputFolder(); };
    const TReader picture = [](TSettings& s) { return std::string(SnapshotTypeText(s.ReadSnapshotType())); };
    const std::string absent = "(absent)";
    struct Case {
        const char* section;
        const char* key;
        std::string value; // absent: no such key
        TReader read;
        std::string expectRead;
        std::string expectStored;
    };
    const Case cases[] = {
        {"OutPath", "OutPath", absent, output, OutputDefault(), OutputDefault()},
        {"OutPath", "OutPath", "", output, OutputDefault(), OutputDefault()},
        {"OutPath", "OutPath", "Error", output, OutputDefault(), OutputDefault()},
        {"OutPath", "OutPath", "out/relative", output, OutputDefault(), OutputDefault()},
        {"OutPath", "OutPath", Home + "/mine", output, Home + "/mine", Home + "/mine"},
        {"OutPath", "OutPath", "/" + std::string(5000, 'a'), output, OutputDefault(), OutputDefault()},
        {"OutPath", "OutPath", "\"" + Home + "/a\\qb\"", output, OutputDefault(), OutputDefault()},
        {"OutPath", "OutPath", "\"" + Home + "/unended", output, OutputDefault(), OutputDefault()},
        {"OutPath", "OutPath", "\"" + Home + "/a\\x0\"", output, OutputDefault(), OutputDefault()},
        {"OutPath", "OutPath", "\"out\\x41\"", output, OutputDefault(), OutputDefault()},
        // A name an earlier version stored as it is, bytes of no UTF-8 included.
        {"OutPath", "OutPath", Home + "/\xCA\xE4\xB3\xF6", output, Home + "/\xCA\xE4\xB3\xF6",
         Home + "/\xCA\xE4\xB3\xF6"},
        {"Skin", "SetSkin", absent, skin, "0", "0"},
        {"Skin", "SetSkin", "", skin, "0", "0"},
        {"Skin", "SetSkin", "Error", skin, "0", "0"},
        {"Skin", "SetSkin", "abc", skin, "-1", "abc"},
        {"Skin", "SetSkin", "$5", skin, "-1", "$5"},
        {"Skin", "SetSkin", "99", skin, "-1", "99"},
        {"Skin", "SetSkin", "-1", skin, "-1", "-1"},
        {"Skin", "SetSkin", "7", skin, "7", "7"},
        {"Skin", "SetSkin", "10", skin, "10", "10"},
        {"Options", "Thread_Priority", "9", options, "1 0 3 1 0", "3"},
        {"Options", "Thread_Priority", "0", options, "1 0 0 1 0", "0"},
        {"Options", "Thread_Count", "7", options, "7 0 3 1 0", "7"},
        {"Options", "Thread_Count", "19", options, "19 0 3 1 0", "19"},
        {"Options", "Thread_Count", "0", options, "1 0 3 1 0", "1"},
        {"Options", "Thread_Count", "20", options, "1 0 3 1 0", "1"},
        {"Options", "Thread_Count", "07", options, "1 0 3 1 0", "1"},
        {"Options", "After_Done", "2", options, "1 2 3 1 0", "2"},
        {"Options", "After_Done", "Error", options, "1 0 3 1 0", "0"},
        {"Options", "Overwrite_File", "0", options, "1 0 3 0 0", "0"},
        {"Options", "Overwrite_File", "2", options, "1 0 3 1 0", "1"},
        {"Options", "Show_Preview", "1", options, "1 0 3 1 1", "1"},
        {"Options", "Show_Preview", "yes", options, "1 0 3 1 0", "0"},
        {"SnapShot", "Picture", "png", picture, "BMP", "BMP"},
        {"SnapShot", "Picture", "Bmp", picture, "BMP", "BMP"},
        {"SnapShot", "Picture", "", picture, "BMP", "BMP"},
        {"SnapShot", "Picture", "PNG", picture, "PNG", "PNG"},
        {"SnapShot", "Picture", "GIF", picture, "GIF", "GIF"},
        {"SnapShot", "Picture", "\xC3\x28", picture, "BMP", "BMP"},
        {"Options", "After_Done", "\xFF", options, "1 0 3 1 0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        std::string text = "[Other]\r\nx=1\r\n";
        if (c.value != absent)
            text += std::string("\r\n[") + c.section + "]\r\n" + c.key + "=" + c.value + "\r\n";
        WriteText(IniName(), text);
        TSettings settings(IniName());
        EXPECT_EQ(c.read(settings), c.expectRead);
        EXPECT_EQ(Stored(c.section, c.key), c.expectStored);
        EXPECT_EQ(Stored("Other", "x"), "1");
    }
}

// A folder is named by any bytes the file system allows; each reads back
// byte for byte, and the file stays text that reads whole.
TEST_F(Settings, FolderNamesOfAnyBytesReadBackAsTheyWere) {
    const std::string names[] = {
        Home + "/\xCA\xE4\xB3\xF6",                    // not UTF-8
        Home + "/x\n[Skin]\nSetSkin=5",                // line breaks that would make keys
        Home + "/trailing ",                           // blanks the file would trim
        Home + "/ leading",                            //
        Home + "/quote\" and \\backslash\\",           // the escape's own characters
        Home + "/tab\there\x7F",                       // control characters
        Home + "/\xE8\xA7\x86\xE9\xA2\x91 \xFF mixed", // UTF-8 beside a stray byte
        Home + "/plain \xE8\xA7\x86\xE9\xA2\x91",      // stays as it is
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        fs::remove(IniName());
        WriteText(IniName(), "[Skin]\r\nSetSkin=5\r\n");
        fs::create_directories(name);
        TSettings settings(IniName());
        ASSERT_TRUE(settings.WriteOutputFolder(name)) << settings.LastErrMsg();
        ASSERT_TRUE(settings.WriteSnapshotFolder(name)) << settings.LastErrMsg();
        const std::string text = ReadText(IniName());
        EXPECT_TRUE(IsUtf8(text)) << text;
        TSettings again(IniName());
        EXPECT_EQ(again.ReadOutputFolder(), name);
        EXPECT_EQ(again.ReadSnapshotFolder(), name);
        EXPECT_EQ(again.ReadSkinIndex(11), 5);
        EXPECT_EQ(again.LastErrMsg(), "");
        EXPECT_EQ(ReadText(IniName()), text); // nothing needed writing back
        EXPECT_EQ(FileCount(Program), 1);
    }
    const std::string plain = Home + "/plain \xE8\xA7\x86\xE9\xA2\x91";
    EXPECT_EQ(Stored("OutPath", "OutPath"), plain);
}

// A file this user cannot write is never replaced or set aside; the changes
// hold for this run, and the first one kept unsaved is told once.
TEST_F(Settings, AFileTheUserCannotWriteIsLeftAloneAndTheChangesHoldForTheRun) {
    const std::string original = "[Skin]\r\nSetSkin=3\r\n\r\n[Options]\r\nShow_Preview=1\r\n";
    WriteText(IniName(), original);
    {
        ReadOnlyFile readOnly(IniName());
        TSettings settings(IniName());
        int told = 0;
        settings.SetOnCannotSave([&] { ++told; });
        EXPECT_EQ(settings.ReadSkinIndex(11), 3);
        EXPECT_EQ(told, 0); // nothing needed saving yet
        EXPECT_TRUE(settings.WriteSkinIndex(5));
        settings.Flush(); // written off the caller's path: told when the write has ended
        EXPECT_NE(settings.LastErrMsg().find("cannot be written"), std::string::npos)
            << settings.LastErrMsg();
        EXPECT_EQ(settings.ReadSkinIndex(11), 5);
        EXPECT_TRUE(settings.SetShowPreview(false));
        EXPECT_FALSE(settings.ReadOptions().ShowPreview);
        EXPECT_EQ(settings.ReadSnapshotType(), TSnapshotType::BMP); // a default, held too
        EXPECT_EQ(told, 1);

        // A handler set after the first change kept unsaved hears of it at once.
        TSettings late(IniName());
        EXPECT_TRUE(late.SetShowPreview(true));
        late.SetOnCannotSave([&] { ++told; });
        EXPECT_EQ(told, 2);
    }
    EXPECT_EQ(ReadText(IniName()), original);
    EXPECT_EQ(FileCount(Program), 1);

    // One that cannot be parsed is not set aside either: the defaults hold.
    WriteText(IniName(), "\x89PNG\r\n\x1A\n");
    {
        ReadOnlyFile readOnly(IniName());
        TSettings settings(IniName());
        EXPECT_EQ(settings.ReadSkinIndex(11), 0);
        EXPECT_EQ(settings.SetAsideName(), "");
    }
    EXPECT_EQ(ReadText(IniName()), "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(FileCount(Program), 1);
}

TEST_F(Settings, AReadOnlyProgramFolderPutsTheFileInTheConfigFolder) {
    std::string fileName;
    {
        ReadOnlyFolder readOnly(Program, {Config, Home});
        TSettings settings(LocateSettingsFile(Program));
        EXPECT_EQ(settings.Location().Place, TSettingsPlace::ConfigFolder);
        fileName = settings.FileName();
        EXPECT_EQ(settings.ReadOutputFolder(), OutputDefault());
        EXPECT_EQ(settings.ReadSkinIndex(11), 0);
        EXPECT_EQ(settings.LastErrMsg(), "");
    }
    EXPECT_EQ(fileName, Config + "/duvavudezaruvove/option.ini");
    EXPECT_EQ(ReadText(fileName),
              "[OutPath]\r\nOutPath=" + OutputDefault() + "\r\n\r\n[Skin]\r\nSetSkin=0\r\n");
    EXPECT_EQ(FileCount(Program), 0);
}

// With the program folder and the home read-only no settings folder can be
// made: the changes hold for the run, and the first one is told once, with
// the folder's reason.
TEST_F(Settings, WithNowhereToWriteTheChangesHoldForTheRunAndAreToldOnce) {
    int told = 0;
    for (const std::string& folder : {Home, Root})
        ::chmod(folder.c_str(), 0555);
    {
        ReadOnlyFolder readOnly(Program, {});
        TSettings settings(LocateSettingsFile(Program));
        settings.SetOnCannotSave([&] { ++told; });
        EXPECT_EQ(settings.ReadSkinIndex(11), std::nullopt); // a first start
        EXPECT_TRUE(settings.WriteSkinIndex(5));
        EXPECT_EQ(settings.ReadSkinIndex(11), 5);
        EXPECT_TRUE(settings.SetShowPreview(true));
        EXPECT_TRUE(settings.ReadOptions().ShowPreview);
        EXPECT_EQ(settings.CannotSaveError(), EACCES);
    }
    for (const std::string& folder : {Home, Root})
        ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(fs::exists(Config));
    EXPECT_EQ(FileCount(Program), 0);
}

// option.ini links into a folder not there yet (a dotfiles folder not yet in
// place): nothing is made there; the settings hold for the run, from the
// defaults as a first start's do, as for a file that cannot be written, and
// the user hears it once.
TEST_F(Settings, ALinkIntoAMissingFolderHoldsTheSettingsForTheRunAndSaysSo) {
    fs::create_symlink(Home + "/dotfiles/duva/option.ini", IniName());
    int told = 0;
    TSettings settings(IniName());
    settings.SetOnCannotSave([&] { ++told; });
    // The start's order: the output folder, then the skin.
    EXPECT_EQ(settings.ReadOutputFolder(), OutputDefault());
    EXPECT_EQ(settings.ReadSkinIndex(11), 0) << "the first skin, as a first start has";
    EXPECT_TRUE(settings.WriteSkinIndex(4));
    EXPECT_EQ(settings.ReadSkinIndex(11), 4);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(settings.CannotSaveError(), ENOENT);
    EXPECT_FALSE(fs::exists(Home + "/dotfiles"));
    EXPECT_TRUE(fs::is_symlink(IniName()));
}

TEST_F(Settings, AFailedWriteKeepsTheOldFileAndIsReported) {
    WriteText(IniName(), "[Skin]\r\nSetSkin=3\r\n");
    TSettings settings(IniName());
    settings.File().SetBeforeReplace(
        [](const std::string&) { throw EWriteError("No space left on device"); });
    EXPECT_FALSE(settings.WriteSnapshotType(TSnapshotType::PNG));
    EXPECT_NE(settings.LastErrMsg().find("No space left on device"), std::string::npos);
    // A reader still gives the default it could not write back.
    EXPECT_EQ(settings.ReadSnapshotType(), TSnapshotType::BMP);
    EXPECT_FALSE(settings.LastErrMsg().empty());
    // The skin index, written later, says so once its write has ended.
    EXPECT_TRUE(settings.WriteSkinIndex(5));
    settings.Flush();
    EXPECT_NE(settings.LastErrMsg().find("No space left on device"), std::string::npos);
    EXPECT_EQ(ReadText(IniName()), "[Skin]\r\nSetSkin=3\r\n");
    EXPECT_EQ(FileCount(Program), 1);

    settings.File().SetBeforeReplace(nullptr);
    EXPECT_TRUE(settings.WriteSkinIndex(5));
    settings.Flush();
    EXPECT_EQ(settings.LastErrMsg(), "");
    EXPECT_EQ(Stored("Skin", "SetSkin"), "5");
}

TEST_F(Settings, AnUnreadableFileIsKeptAsideAndSaidSo) {
    WriteText(IniName(), "\x89PNG\r\n\x1A\n");
    TSettings settings(IniName());
    EXPECT_EQ(settings.ReadSkinIndex(11), 0);
    EXPECT_EQ(settings.SetAsideName(), IniName() + ".broken-1");
    EXPECT_NE(settings.LastErrMsg().find(IniName() + ".broken-1"), std::string::npos);
    EXPECT_EQ(ReadText(IniName() + ".broken-1"), "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(Stored("OutPath", "OutPath"), OutputDefault());
    EXPECT_EQ(Stored("SnapShot", "Picture"), "BMP");

    // Where it cannot go aside, it stays, and the message says so.
    WriteText(IniName(), "\x89PNG\r\n\x1A\n");
    fs::remove(IniName() + ".broken-1");
    ReadOnlyFolder readOnly(Program, {});
    TSettings unmovable(IniName());
    EXPECT_EQ(unmovable.ReadSkinIndex(11), 0);
    EXPECT_EQ(unmovable.SetAsideName(), "");
    EXPECT_NE(unmovable.LastErrMsg().find("could not be read and cannot be kept aside"), std::string::npos)
        << unmovable.LastErrMsg();
    unmovable.WriteSkinIndex(2);
    EXPECT_TRUE(unmovable.LeftUnreadable());
    EXPECT_EQ(unmovable.ReadSkinIndex(11), 2);
    EXPECT_EQ(ReadText(IniName()), "\x89PNG\r\n\x1A\n");
}

TEST_F(Settings, MissingOutputFoldersAreCreatedWithTheirParents) {
    const std::string nested = Home + "/a/b/c";
    WriteText(IniName(), "[OutPath]\r\nOutPath=" + nested + "\r\n");
    TSettings settings(IniName());
    EXPECT_EQ(settings.ReadOutputFolder(), nested);
    EXPECT_EQ(settings.LastErrMsg(), "");
    EXPECT_TRUE(fs::is_directory(nested));
}

TEST_F(Settings, AFolderThatCannotBeCreatedIsReportedAndTheSettingKept) {
    WriteText(Home + "/file", "not a folder");
    const std::string impossible = Home + "/file/out";
    WriteText(IniName(), "[OutPath]\r\nOutPath=" + impossible + "\r\n");
    TSettings settings(IniName());
    EXPECT_EQ(settings.ReadOutputFolder(), impossible);
    EXPECT_NE(settings.LastErrMsg().find("Cannot create the folder \"" + impossible + "\""),
              std::string::npos)
        << settings.LastErrMsg();
    EXPECT_EQ(Stored("OutPath", "OutPath"), impossible);

    // Choosing a folder that does not exist changes nothing either.
    EXPECT_FALSE(settings.WriteOutputFolder(Home + "/missing"));
    EXPECT_FALSE(settings.LastErrMsg().empty());
    EXPECT_EQ(Stored("OutPath", "OutPath"), impossible);
    EXPECT_EQ(ReadText(IniName()), "[OutPath]\r\nOutPath=" + impossible + "\r\n");
    EXPECT_TRUE(settings.WriteOutputFolder(Home));
    EXPECT_EQ(Stored("OutPath", "OutPath"), Home);
}

TEST_F(Settings, OneSnapshotWithoutAFileWritesFolderAndTypeAndCreatesTheFolder) {
    TSettings settings(IniName());
    EXPECT_EQ(settings.ReadSnapshotFolder(), SnapshotDefault());
    EXPECT_EQ(settings.ReadSnapshotType(), TSnapshotType::BMP);
    EXPECT_TRUE(fs::is_directory(SnapshotDefault()));
    EXPECT_EQ(ReadText(IniName()), "[SnapShot]\r\nDir=" + SnapshotDefault() + "\r\nPicture=BMP\r\n");

    EXPECT_TRUE(settings.WriteSnapshotType(TSnapshotType::JPG));
    EXPECT_EQ(settings.ReadSnapshotType(), TSnapshotType::JPG);
    EXPECT_STREQ(SnapshotExtension(TSnapshotType::JPG), ".jpg");
    EXPECT_FALSE(settings.WriteSnapshotFolder(Home + "/not-there"));
    EXPECT_FALSE(fs::exists(Home + "/not-there")); // choosing does not create
    EXPECT_TRUE(settings.WriteSnapshotFolder(Home));
    EXPECT_EQ(settings.ReadSnapshotFolder(), Home);
}

TEST_F(Settings, TheOptionsFormWritesOnlyWhatItHolds) {
    WriteText(IniName(), "[Options]\r\nThread_Count=4\r\nAfter_Done=1\r\n");
    TSettings settings(IniName());
    TConversionOptions chosen{12, 3, true, 0, 0};
    EXPECT_TRUE(settings.WriteOptions(chosen, false)); // multi-thread off: the count stays
    EXPECT_EQ(Stored("Options", "Thread_Count"), "4");
    EXPECT_EQ(settings.ReadOptions(), (TConversionOptions{4, 3, true, 0, 0}));

    chosen.AfterDone = -1; // a group without a checked button
    EXPECT_TRUE(settings.WriteOptions(chosen, true));
    EXPECT_EQ(ReadText(IniName()), "[Options]\r\nThread_Count=12\r\nAfter_Done=3\r\nShow_Preview=1\r\n"
                                   "Thread_Priority=0\r\nOverwrite_File=0\r\n");
}

// The thread count and the preview switch are one value that every box and
// the converter follow.
TEST_F(Settings, ListenersFollowTheSharedOptions) {
    WriteText(IniName(), "[Options]\r\nShow_Preview=1\r\n");
    TSettings settings(IniName());
    std::vector<TConversionOptions> seen;
    int id = settings.AddOptionsListener([&](const TConversionOptions& o) { seen.push_back(o); });

    settings.ReadOptions(); // start-up turns the stored preview on
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen.back().ShowPreview);

    EXPECT_TRUE(settings.SetThreadCount(5));
    EXPECT_TRUE(settings.SetThreadCount(5)); // no change, no notice
    EXPECT_FALSE(settings.SetThreadCount(20));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back().ThreadCount, 5);
    EXPECT_EQ(Stored("Options", "Thread_Count"), "5");

    EXPECT_TRUE(settings.SetShowPreview(false));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(settings.Options().ShowPreview);
    EXPECT_EQ(Stored("Options", "Show_Preview"), "0");

    settings.RemoveOptionsListener(id);
    settings.SetShowPreview(true);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(TSettings(IniName()).ReadOptions().ThreadCount, 5); // restored as written
}

namespace {
std::string RandomBytes(unsigned seed, size_t count) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}
} // namespace

// Bytes that are no text (a NUL, UTF-8 broken outside a key's value) make the
// file unreadable as a whole: no line of it is taken as settings. Behind a
// link the target goes aside beside itself, byte for byte, the program's
// settings are the defaults, and a user's own files named like a write's
// temporary one stay.
TEST_F(Settings, BytesThatAreNoTextAreKeptAsideWholeAndTheDefaultsHold) {
    const std::string settings = "[Skin]\r\nSetSkin=3\r\n\r\n[Options]\r\nThread_Count=5\r\n";
    struct Case {
        std::string what;
        std::string content;
    };
    std::vector<Case> cases;
    for (unsigned seed : {1u, 2u, 3u, 94u, 2026u})
        cases.push_back({"3,000 random bytes, seed " + std::to_string(seed), RandomBytes(seed, 3000)});
    // A line of them that reads as a section, another as a key of it.
    std::string lines = RandomBytes(7, 3000);
    lines.insert(1500, "\n[\xB7\x9C\xFE]\nSetSkin=\xC1\n");
    cases.push_back({"random bytes with a line that reads as a section", lines});
    cases.push_back({"a NUL in a value", "[Skin]\r\nSetSkin=3" + std::string(1, '\0') + "\r\n"});
    cases.push_back({"a NUL on a line of its own", settings + std::string(1, '\0') + "\r\n"});
    cases.push_back({"a section's name of no UTF-8", settings + "[Sk\xFFin]\r\nSetSkin=4\r\n"});
    cases.push_back({"a key's name of no UTF-8", settings + "Thr\xC3\x28"
                                                            "ead=2\r\n"});
    cases.push_back({"a line of no UTF-8 that is no setting", settings + "\xE8\xA7 \x91\r\n"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& folder : {Program, Home}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        const std::string real = Home + "/real.ini";
        WriteText(real, c.content);
        fs::create_symlink(real, IniName());
        const std::string users[] = {IniName() + ".tmp-backup", real + ".tmp-backup", real + ".broken-x"};
        for (const std::string& name : users)
            WriteText(name, "mine");

        {
            TSettings start(IniName());
            EXPECT_EQ(start.ReadSkinIndex(11), 0);
            EXPECT_EQ(start.SetAsideName(), real + ".broken-1");
            EXPECT_EQ(start.ReadOptions(), TConversionOptions{});
        }
        EXPECT_TRUE(ReadText(real + ".broken-1") == c.content) << "the kept bytes differ";
        EXPECT_TRUE(fs::is_symlink(IniName()));
        TSettings next(IniName());
        EXPECT_EQ(next.ReadSkinIndex(11), 0);
        EXPECT_EQ(next.ReadOptions(), TConversionOptions{});
        EXPECT_EQ(next.LastErrMsg(), "");
        for (const std::string& name : users)
            EXPECT_EQ(ReadText(name), "mine") << name;
    }
}

// The skin index is written off the caller's path: a switch returns while
// the disk is still writing the one before, the switches made meanwhile go
// in one write of the latest, in order, and the close writes what is still
// waiting.
TEST_F(Settings, TheSkinIndexIsWrittenLaterInOrderAndTheLatestReachesTheFileAtTheClose) {
    WriteText(IniName(), "[Skin]\r\nSetSkin=0\r\n");
    std::mutex lock;
    std::condition_variable changed;
    bool release = false;
    std::vector<std::string> written; // each write's content, as it was about to replace the file
    {
        TSettings settings(IniName());
        settings.File().SetBeforeReplace([&](const std::string& temp) {
            std::unique_lock<std::mutex> hold(lock);
            written.push_back(ReadText(temp));
            changed.notify_all();
            changed.wait(hold, [&] { return release; }); // the disk is slow
        });
        for (int skin = 1; skin <= 6; ++skin)
            EXPECT_TRUE(settings.WriteSkinIndex(skin));
        {
            std::unique_lock<std::mutex> hold(lock);
            changed.wait(hold, [&] { return !written.empty(); });
            release = true;
            changed.notify_all();
        }
        EXPECT_TRUE(WaitServingFor([&] { return Stored("Skin", "SetSkin") == "6"; }, 30000));
        EXPECT_EQ(settings.ReadSkinIndex(11), 6);
        EXPECT_EQ(settings.LastErrMsg(), "");
        settings.File().SetBeforeReplace(nullptr);
        EXPECT_TRUE(settings.WriteSkinIndex(7));
        EXPECT_TRUE(settings.WriteSkinIndex(8));
    }
    EXPECT_EQ(Stored("Skin", "SetSkin"), "8") << "written at the close";
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), "[Skin]\r\nSetSkin=6\r\n");
    EXPECT_LE(written.size(), 2u) << "switches made during a write go in one";
    EXPECT_EQ(FileCount(Program), 1);
}
