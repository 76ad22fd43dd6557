/*
 * Checks the detail texts the shell views show for an item: size, modified time, type name, icon
 * and trash failure reason. It also checks the MIME database that type names come from. Fixtures
 * build a throwaway data folder holding mime/globs2 and per-type XML comment files, and TTimeZone
 * pins TZ while times are formatted. With a string table that names a language, a type name is the
 * database comment in that language, else the extension in the table's words. Without a table it
 * is the comment, else "EXT file", else "File", and folders are "Folder".
 */
#include "skin/dialogs/shell/ShellDetails.h"
#include "skin/dialogs/shell/ShellIcons.h"
#include "skin/dialogs/shell/ShellTexts.h"
#include "skin/dialogs/shell/ShellTrash.h"
#include "skin/dialogs/shell/TMimeDatabase.h"
#include "skin/engine/ResourceStrData.h"
#include "skin/engine/SkinData.h"

#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds an item with a valid stat under /d/ without touching the disk, so only the formatting
// code is exercised.
TShellItem File(const std::string& name, int64_t size = 0, int64_t modified = 0) {
    TShellItem item;
    item.Kind = ikFile;
    item.Path = "/d/" + name;
    item.DisplayName = name;
    item.Stat.Valid = true;
    item.Stat.Size = size;
    item.Stat.ModifiedSec = modified;
    return item;
}

// Sets TZ for the test's duration and puts the old value back.
class TTimeZone {
public:
    // The old TZ is saved before it is replaced. tzset makes the C library read TZ again so
    // local-time conversion uses it.
    explicit TTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) FOld = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    // Restores the saved value, or unsets TZ if it had none, then calls tzset again so later tests
    // see the original zone.
    ~TTimeZone() {
        if (FOld)
            setenv("TZ", FOld->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was unset on entry.
    std::optional<std::string> FOld;
};

// A data folder holding mime/globs2 and the comments of two types, one of
// them hostile.
struct TMimeFixture {
    TTempFolder Temp;
    // The temp path without its trailing separator, used as one data folder.
    std::string Data = Temp.Path().substr(0, Temp.Path().size() - 1);
    TMimeFixture() {
        mkdir((Data + "/mime").c_str(), 0755);
        mkdir((Data + "/mime/video").c_str(), 0755);
        // Lines are weight:type:pattern. The comment line, the line with no fields, the line with
        // a non-numeric weight and the type containing ".." are all expected to be ignored (see
        // the "x.y" and "x.evil" checks).
        Temp.Write("mime/globs2", "# comment\n"
                                  "50:video/x-msvideo:*.avi\n"
                                  "50:application/x-compressed-tar:*.tar.gz\n"
                                  "50:application/gzip:*.gz\n"
                                  "60:text/x-makefile:Makefile\n"
                                  "40:text/x-readme:README*\n"
                                  "50:../../etc/passwd:*.evil\n"
                                  "garbage line\n"
                                  "x:video/y:*.y\n");
        // Holds an untagged comment with an &amp; entity plus two localized ones. "AVI video &
        // sound" below shows the entity decoded and the untagged comment used when no language is
        // asked for.
        Temp.Write("mime/video/x-msvideo.xml",
                   "<?xml version=\"1.0\"?>\n<mime-type type=\"video/x-msvideo\">\n"
                   "  <comment>AVI video &amp; sound</comment>\n"
                   "  <comment xml:lang=\"de\">AVI-Video</comment>\n"
                   "  <comment xml:lang=\"zh_CN\">AVI 视频</comment>\n</mime-type>\n");
    }
};

} // namespace

TEST(ShellDetails, SizeFormatAndBlankForFolders) {
    struct Case {
        int64_t Bytes;
        const char* Text;
    };
    // Under 1024 the count is shown with "byte" or "bytes". 1536/1024 gives 1.5 KB. 1048575/1024 ≈
    // 1023.999 rounds to 1024.0, so the unit moves up to "1.0 MB". 5·2^30 gives 5.0 GB.
    const Case cases[] = {
        {0, "0 bytes"},   {1, "1 byte"},       {1023, "1023 bytes"},   {1024, "1.0 KB"},
        {1536, "1.5 KB"}, {1048575, "1.0 MB"}, {5368709120, "5.0 GB"}, {int64_t(3) << 40, "3.0 TB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatShellSize(c.Bytes), c.Text) << c.Bytes;

    // A folder shows no size even when its stat reports 4096 bytes.
    TShellItem folder = File("dir", 4096);
    folder.Kind = ikDirectory;
    EXPECT_EQ(ShellSizeText(folder), "");
    EXPECT_EQ(ShellSizeText(File("a", 2048)), "2.0 KB");
    // An invalid stat blanks both the size and the modified time.
    TShellItem unknown = File("a");
    unknown.Stat.Valid = false;
    EXPECT_EQ(ShellSizeText(unknown), "");
    EXPECT_EQ(ShellModifiedText(unknown), "");
}

TEST(ShellDetails, TimesInTheLocalTimeZone) {
    TTimeZone zone("CST-8"); // eight hours east, no summer time
    // Epoch 0 is midnight UTC, shown as 08:00 in a zone eight hours east.
    EXPECT_EQ(ShellModifiedText(File("a", 0, 0)), "1970-01-01 08:00");
    EXPECT_EQ(ShellModifiedText(File("a", 0, 1796961600)), "2026-12-11 12:00");
}

TEST(ShellDetails, TypeNamesFromTheMimeDatabaseAndTheFallback) {
    TMimeFixture f;
    // Folders are read in the order given, and the missing one is skipped without error.
    TMimeDatabase db = TMimeDatabase::Load({f.Data, f.Data + "/missing"});
    // Extension matching ignores case, so "Clip.AVI" matches *.avi.
    EXPECT_EQ(db.TypeOf("Clip.AVI"), "video/x-msvideo");
    EXPECT_EQ(db.TypeOf("a.tar.gz"), "application/x-compressed-tar") << "the longest extension wins";
    EXPECT_EQ(db.TypeOf("a.gz"), "application/gzip");
    // Whole-name and prefix patterns match too, not only *.ext.
    EXPECT_EQ(db.TypeOf("Makefile"), "text/x-makefile");
    EXPECT_EQ(db.TypeOf("README.md"), "text/x-readme");
    EXPECT_EQ(db.TypeOf("x.evil"), "") << "a type naming another path is ignored";
    EXPECT_EQ(db.TypeOf("x.y"), "");

    struct Case {
        const char* Name;
        const char* WithDatabase;
        const char* Without;
    };
    // a.tar.gz has a type but no comment file, so its name is built from the last extension in
    // capitals. A leading dot or a trailing dot gives no extension, so those fall back to "File".
    const Case cases[] = {
        {"movie.avi", "AVI video & sound", "AVI file"},
        {"a.tar.gz", "GZ file", "GZ file"}, // known type, no comment: the extension
        {"notes", "File", "File"},
        {".profile", "File", "File"},
        {"trailing.", "File", "File"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShellTypeName(File(c.Name), &db), c.WithDatabase) << c.Name;
        EXPECT_EQ(ShellTypeName(File(c.Name), nullptr), c.Without) << c.Name;
    }
    TShellItem folder = File("dir.avi");
    folder.Kind = ikDirectory;
    // A folder is "Folder" whatever its name ends with.
    EXPECT_EQ(ShellTypeName(folder, &db), "Folder");
    // With every folder missing the database loads empty.
    EXPECT_TRUE(TMimeDatabase::Load({f.Data + "/missing"}).Empty());
}

// A string table that names a language gives the type names in it: the
// database's translated comment, else the extension in the table's words,
// never the untranslated comment.
TEST(ShellDetails, TypeNamesInTheLanguageOfTheStringTable) {
    TMimeFixture f;
    f.Temp.Write("mime/video/mpeg.xml",
                 "<mime-type type=\"video/mpeg\"><comment>MPEG video</comment></mime-type>");
    // Overwrites the fixture's globs2 so only .avi and .mpg are known.
    f.Temp.Write("mime/globs2", "50:video/x-msvideo:*.avi\n50:video/mpeg:*.mpg\n");
    TMimeDatabase db = TMimeDatabase::Load({f.Data});
    TComponent owner(nullptr);
    auto* skin = new TlxSkinData(&owner);
    auto* strings = new TlxResourceStrData(&owner);
    // MSG_TYPE_LANG picks which xml:lang comment to use. MSG_TYPE_EXTFILE's %s receives the
    // capitalised extension.
    for (const char* line : {"MSG_TYPE_LANG=zh_CN", "MSG_TYPE_EXTFILE=%s 文件", "MSG_TYPE_FOLDER=文件夹"})
        strings->ResStrings().Insert(0, line);
    skin->SetResourceStrData(strings);
    EXPECT_EQ(ShellTypeName(File("movie.avi"), &db, skin), "AVI 视频");
    // The mpeg type has only an untagged comment, and with a language set that comment is not
    // used, so the extension wording applies.
    EXPECT_EQ(ShellTypeName(File("movie.mpg"), &db, skin), "MPG 文件") << "no Chinese comment";
    EXPECT_EQ(ShellTypeName(File("movie.avi"), &db), "AVI video & sound") << "no table: untranslated";
    EXPECT_EQ(ShellTypeName(File("movie.mpg"), &db), "MPEG video");
}

// What the views say of an item reads in the string table's language: the
// sizes under a kilobyte; a media extension that another type shares (".ts")
// is the media type, with its icon; a trash refused because its folder is a
// link says so.
TEST(ShellDetails, TheViewsWordsInTheLanguageOfTheStringTable) {
    TMimeFixture f;
    // .ts and .mod each belong to two types, one of them a media type.
    f.Temp.Write("mime/globs2", "50:text/vnd.trolltech.linguist:*.ts\n50:video/mp2t:*.ts\n"
                                "50:audio/x-mod:*.mod\n50:text/x-mod-notes:*.mod\n");
    mkdir((f.Data + "/mime/text").c_str(), 0755);
    f.Temp.Write("mime/text/vnd.trolltech.linguist.xml",
                 "<mime-type><comment xml:lang=\"zh_CN\">消息库</comment></mime-type>");
    f.Temp.Write("mime/video/mp2t.xml",
                 "<mime-type><comment xml:lang=\"zh_CN\">MPEG-2 传输流</comment></mime-type>");
    // A folder read first keeps its own type for an extension.
    TTempFolder user;
    // user.Path() already ends with a separator, so "mime" is appended directly.
    mkdir((user.Path() + "mime").c_str(), 0755);
    user.Write("mime/globs2", "50:text/x-mine:*.mod\n");
    // The user folder is listed first, so its *.mod type takes precedence over both .mod lines in
    // f.Data.
    const TMimeDatabase db = TMimeDatabase::Load({user.Path().substr(0, user.Path().size() - 1), f.Data});

    TTempFolder temp;
    const std::string data = temp.Path() + "data";
    mkdir(data.c_str(), 0755);
    mkdir((temp.Path() + "elsewhere").c_str(), 0755);
    // The trash folder inside the data home is made a symlink to another folder.
    ASSERT_EQ(symlink((temp.Path() + "elsewhere").c_str(), (data + "/Trash").c_str()), 0);
    const std::string kept = temp.Write("keep.avi", "k");
    // The file is asked into that trash, and the result is checked at the end of the test for
    // refusal and for the link not being followed.
    const TTrashResult trash = MoveToTrash(kept, data);

    TComponent owner(nullptr);
    auto* skin = new TlxSkinData(&owner);
    auto* strings = new TlxResourceStrData(&owner);
    // MSG_SIZE_BYTE and MSG_SIZE_BYTES cover one and many. MSG_ERR_TRASHLINK's %s receives the
    // system error text.
    for (const char* line :
         {"MSG_TYPE_LANG=zh_CN", "MSG_SIZE_BYTE=%s 字节", "MSG_SIZE_BYTES=%s 字节",
          "MSG_ERR_EXISTS=已存在同名的文件或文件夹（%s）", "MSG_ERR_TRASHLINK=回收站文件夹是符号链接（%s）"})
        strings->ResStrings().Insert(0, line);
    skin->SetResourceStrData(strings);
    // The table changes only sizes under a kilobyte, and "1.0 KB" stays as it is. "clip.TS" gets
    // the transport-stream name even though the linguist line comes first.
    const struct {
        const char* Name;
        std::string Text;
        std::string Expected;
    } cases[] = {
        {"no bytes", ShellSizeText(File("a", 0), skin), "0 字节"},
        {"one byte", ShellSizeText(File("a", 1), skin), "1 字节"},
        {"two bytes", ShellSizeText(File("a", 2), skin), "2 字节"},
        {"a kilobyte", ShellSizeText(File("a", 1024), skin), "1.0 KB"},
        {"no table", ShellSizeText(File("a", 2)), "2 bytes"},
        {"a transport stream", ShellTypeName(File("clip.TS"), &db, skin), "MPEG-2 传输流"},
        {"a folder read first keeps its type", db.TypeOf("x.mod"), "text/x-mine"},
        {"a trash that is a link", TrashFailureReason(skin, trash),
         std::string("回收站文件夹是符号链接（") + std::strerror(ELOOP) + "）"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Text, c.Expected) << c.Name;
    // The icon follows the same media type as the name above.
    EXPECT_EQ(ShellIconOf(File("clip.ts"), &db), TShellIcon::siVideo);
    // Loaded without the user folder, *.mod goes back to audio/x-mod.
    EXPECT_EQ(TMimeDatabase::Load({f.Data}).TypeOf("x.mod"), "audio/x-mod");
    EXPECT_FALSE(trash.Ok);
    EXPECT_TRUE(std::filesystem::exists(kept));
    // If the link had been followed, a "files" folder would have been created inside its target.
    EXPECT_FALSE(std::filesystem::exists(temp.Path() + "elsewhere/files")) << "the link is not followed";
}
