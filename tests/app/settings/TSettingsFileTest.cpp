#include "app/settings/TSettingsFile.h"

#include "platform/base/Exception.h"

#include "SettingsFolders.h"

#include <random>
#include <thread>
#include <vector>

#include <sys/stat.h>

using SettingsFile = SettingsFolders;

namespace {
const std::string Defaults = "[Skin]\r\nSetSkin=0\r\n";

auto Writes(const char* section, const char* key, std::string value) {
    return [=](TMemIniFile& ini, bool) {
        ini.WriteString(section, key, value);
        return true;
    };
}
} // namespace

TEST_F(SettingsFile, AnInterruptedWriteLeavesTheOldFileAndNoTemporary) {
    WriteText(IniName(), "[Skin]\r\nSetSkin=3\r\n");
    TSettingsFile file(IniName(), Defaults);
    std::string temp;
    file.SetBeforeReplace([&](const std::string& name) {
        temp = name;
        // The new content is complete and flushed before anything is replaced.
        EXPECT_EQ(ReadText(name), "[Skin]\r\nSetSkin=5\r\n");
        throw EWriteError("interrupted");
    });
    EXPECT_THROW(file.Update(Writes("Skin", "SetSkin", "5")), EWriteError);
    EXPECT_EQ(temp.rfind(IniName() + ".tmp-", 0), 0u) << temp;
    EXPECT_EQ(ReadText(IniName()), "[Skin]\r\nSetSkin=3\r\n");
    EXPECT_EQ(FileCount(Program), 1);

    file.SetBeforeReplace(nullptr);
    file.Update(Writes("Skin", "SetSkin", "5"));
    EXPECT_EQ(ReadText(IniName()), "[Skin]\r\nSetSkin=5\r\n");
}

TEST_F(SettingsFile, OnlyAChangedContentIsWritten) {
    TSettingsFile file(IniName(), Defaults);
    bool existed = true;
    file.Update([&](TMemIniFile&, bool e) { return existed = e, false; });
    EXPECT_FALSE(existed);
    EXPECT_FALSE(std::filesystem::exists(IniName()));
    file.Update(Writes("A", "k", "v"));
    file.Update([&](TMemIniFile& ini, bool e) {
        existed = e;
        EXPECT_EQ(ini.ReadString("a", "K", ""), "v");
        return false;
    });
    EXPECT_TRUE(existed);
}

TEST_F(SettingsFile, AFileThatCannotBeParsedIsKeptAsideAndTheDefaultsWritten) {
    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR[Skin]", 22)},
        {"UTF-16, every line holding NUL characters", std::string("[\0S\0k\0i\0n\0]\0\r\0\n\0", 16)},
        {"no section at all", "SetSkin=1\nsomething else\n"},
        {"too large", "[Skin]\r\n" + std::string(TSettingsFile::MaxFileSize, ';')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Program);
        std::filesystem::create_directories(Program);
        WriteText(IniName(), c.content);
        TSettingsFile file(IniName(), Defaults);
        file.Update(Writes("Options", "Show_Preview", "1"));
        EXPECT_EQ(file.SetAsideName(), IniName() + ".broken-1");
        EXPECT_EQ(ReadText(IniName() + ".broken-1"), c.content);
        EXPECT_EQ(ReadText(IniName()), Defaults + "\r\n[Options]\r\nShow_Preview=1\r\n");
    }

    // A second broken file does not replace the first one kept aside.
    WriteText(IniName(), "nonsense");
    TSettingsFile file(IniName(), Defaults);
    file.Update([](TMemIniFile&, bool) { return false; });
    EXPECT_EQ(file.SetAsideName(), IniName() + ".broken-2");
    EXPECT_EQ(ReadText(IniName()), Defaults);
    file.Update([](TMemIniFile&, bool) { return false; });
    EXPECT_EQ(file.SetAsideName(), "");
}

TEST_F(SettingsFile, BlankFilesAndCommentsWithSectionsAreSettings) {
    for (const std::string content : {"", "\r\n  \r\n", "\xEF\xBB\xBF[Skin]\r\n; note\r\nSetSkin=2\r\n"}) {
        WriteText(IniName(), content);
        TSettingsFile file(IniName(), Defaults);
        file.Update([](TMemIniFile&, bool) { return false; });
        EXPECT_EQ(file.SetAsideName(), "");
        EXPECT_EQ(ReadText(IniName()), content);
    }
}

TEST_F(SettingsFile, ConcurrentWritersNeitherInterleaveNorLoseKeys) {
    constexpr int Writers = 6, Rounds = 25;
    std::vector<std::thread> threads;
    for (int w = 0; w < Writers; ++w) {
        threads.emplace_back([&, w] {
            TSettingsFile file(IniName(), Defaults);
            for (int r = 1; r <= Rounds; ++r)
                file.Update(Writes("Writers", ("w" + std::to_string(w)).c_str(), std::to_string(r)));
        });
    }
    for (std::thread& t : threads)
        t.join();

    TMemIniFile ini("");
    ini.SetText(ReadText(IniName()));
    TStringList keys;
    ini.ReadSection("Writers", keys);
    EXPECT_EQ(keys.Count(), Writers);
    for (int w = 0; w < Writers; ++w)
        EXPECT_EQ(ini.ReadString("Writers", "w" + std::to_string(w), ""), std::to_string(Rounds));
    EXPECT_EQ(FileCount(Program), 1);
}

// A settings file that is a link (here to a link, relative from its own
// folder, to the file) is written through: the file is replaced from its own
// folder and the links stay.
TEST_F(SettingsFile, ALinkIsWrittenThroughToTheFileItNames) {
    namespace fs = std::filesystem;
    fs::create_directories(Home + "/kept");
    const std::string real = Home + "/kept/real.ini";
    WriteText(real, "[Skin]\r\nSetSkin=3\r\n");
    fs::create_symlink("kept/real.ini", Home + "/link.ini");
    fs::create_symlink(Home + "/link.ini", IniName());
    TSettingsFile file(IniName(), Defaults);
    std::string temp;
    file.SetBeforeReplace([&](const std::string& name) { temp = name; });
    file.Update(Writes("Skin", "SetSkin", "5"));
    EXPECT_TRUE(fs::is_symlink(IniName()));
    EXPECT_TRUE(fs::is_symlink(Home + "/link.ini"));
    EXPECT_EQ(ReadText(real), "[Skin]\r\nSetSkin=5\r\n");
    EXPECT_EQ(temp.rfind(real + ".tmp-", 0), 0u) << temp;
    EXPECT_EQ(FileCount(Program), 1);
    EXPECT_EQ(FileCount(Home + "/kept"), 1);
}

namespace {
// The settings as a user's editor may save them: UTF-16, little-endian with
// its byte-order mark or big-endian without one.
std::string Utf16(std::string_view ascii, bool bigEndian, bool mark) {
    std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : ascii)
        out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
}

std::string RandomBytes(size_t count) {
    std::mt19937 random(94);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}
} // namespace

// An unreadable file goes aside byte for byte before anything is written.
// Behind a link (or a chain of them) that is the link's target, beside
// itself: the link stays and names the defaults, so the next start reads and
// writes the same file and the settings never split over two.
TEST_F(SettingsFile, AnUnreadableFileBehindALinkIsKeptBesideItsTargetAndTheLinkStays) {
    namespace fs = std::filesystem;
    const std::string settings = "[Skin]\r\nSetSkin=3\r\n[Options]\r\nShow_Preview=1\r\n";
    struct Case {
        const char* what;
        std::string content;
        int links; // 0: the file itself; 2: a link to a link to it
    };
    const Case cases[] = {
        {"3,000 random bytes behind a link", RandomBytes(3000), 1},
        {"UTF-16 with its mark behind a link", Utf16(settings, false, true), 1},
        {"UTF-16 without a mark behind a link", Utf16(settings, true, false), 1},
        {"random bytes behind a chain of links", RandomBytes(3000), 2},
        {"random bytes in the file itself", RandomBytes(3000), 0},
        {"UTF-16 in the file itself", Utf16(settings, false, true), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& folder : {Program, Home}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        fs::create_directories(Home + "/elsewhere");
        std::string real = IniName();
        if (c.links > 0) {
            real = Home + "/elsewhere/real.ini";
            fs::create_symlink(c.links == 1 ? real : Home + "/link.ini", IniName());
            if (c.links == 2) fs::create_symlink("elsewhere/real.ini", Home + "/link.ini");
        }
        WriteText(real, c.content);
        const fs::path pointsTo = c.links > 0 ? fs::read_symlink(IniName()) : fs::path();

        // Two starts, each writing a setting of its own.
        TSettingsFile first(IniName(), Defaults);
        first.Update(Writes("Options", "Show_Preview", "1"));
        EXPECT_EQ(first.SetAsideName(), real + ".broken-1");
        TSettingsFile second(IniName(), Defaults);
        second.Update(Writes("Skin", "SetSkin", "4"));
        EXPECT_EQ(second.SetAsideName(), "");

        EXPECT_FALSE(fs::is_symlink(real + ".broken-1"));
        EXPECT_TRUE(ReadText(real + ".broken-1") == c.content) << "the kept bytes differ";
        if (c.links > 0) {
            std::error_code notALink;
            EXPECT_EQ(fs::read_symlink(IniName(), notALink), pointsTo);
            EXPECT_EQ(FileCount(Program), 1); // the link, and nothing set aside here
        }
        EXPECT_EQ(ReadText(real), "[Skin]\r\nSetSkin=4\r\n\r\n[Options]\r\nShow_Preview=1\r\n");
    }
}

// Where the target's folder may not be written, the unreadable file cannot
// go aside: it is left byte for byte as it is, and the defaults hold for this
// run only.
TEST_F(SettingsFile, AnUnreadableFileThatCannotGoAsideIsLeftAsItIs) {
    namespace fs = std::filesystem;
    const std::string elsewhere = Home + "/elsewhere";
    fs::create_directories(elsewhere);
    const std::string content = RandomBytes(3000);
    WriteText(elsewhere + "/real.ini", content);
    fs::create_symlink(elsewhere + "/real.ini", IniName());
    {
        ReadOnlyFolder readOnly(elsewhere, {Program});
        TSettingsFile file(IniName(), Defaults);
        file.Update(Writes("Skin", "SetSkin", "4"));
        EXPECT_EQ(file.SetAsideName(), "");
        EXPECT_TRUE(file.LeftUnreadable());
        EXPECT_TRUE(file.KeptUnsaved());
        EXPECT_EQ(file.UnsavedError(), EACCES);
        file.Update([](TMemIniFile& ini, bool) {
            EXPECT_EQ(ini.ReadString("Skin", "SetSkin", ""), "4");
            return false;
        });
    }
    EXPECT_EQ(ReadText(elsewhere + "/real.ini"), content);
    EXPECT_EQ(FileCount(elsewhere), 1);
    EXPECT_TRUE(fs::is_symlink(IniName()));
    EXPECT_EQ(FileCount(Program), 1);
}

// What is no file at all (a FIFO, a folder) goes aside at once, without
// waiting for a writer that never comes. Behind a link it is the link that
// goes aside: what it names is left where it is, with all it holds.
TEST_F(SettingsFile, WhatIsNoFileGoesAsideAndALinkToItGoesInsteadOfIt) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        bool linked;
        bool folder; // a folder holding a file, else a FIFO
    };
    const Case cases[] = {
        {"a FIFO", false, false},
        {"a link to a FIFO", true, false},
        {"a link to a folder", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& folder : {Program, Home}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        const std::string thing = c.linked ? Home + "/thing" : IniName();
        if (c.folder) {
            fs::create_directories(thing);
            WriteText(thing + "/inside", "mine");
        } else {
            ASSERT_EQ(::mkfifo(thing.c_str(), 0644), 0);
        }
        if (c.linked) fs::create_symlink(thing, IniName());
        TSettingsFile file(IniName(), Defaults);
        file.Update([](TMemIniFile&, bool) { return false; });
        EXPECT_EQ(file.SetAsideName(), IniName() + ".broken-1");
        EXPECT_EQ(ReadText(IniName()), Defaults);
        if (c.linked) {
            std::error_code notALink;
            EXPECT_EQ(fs::read_symlink(IniName() + ".broken-1", notALink), thing);
            EXPECT_EQ(fs::status(thing).type(), c.folder ? fs::file_type::directory : fs::file_type::fifo);
            if (c.folder) EXPECT_EQ(ReadText(thing + "/inside"), "mine");
        }
    }
}

// A write cut short by the program's end leaves its temporary file; the next
// start's first access removes such leftovers of its own, beside the file and
// beside a link's target, and nothing else: a user's backups named like
// them ("option.ini.tmp-backup", "-200412") stay.
TEST_F(SettingsFile, TheFirstAccessRemovesTheTemporaryFilesOfWritesCutShort) {
    namespace fs = std::filesystem;
    fs::create_directories(Home + "/elsewhere");
    const std::string real = Home + "/elsewhere/real.ini";
    WriteText(real, "[Skin]\r\nSetSkin=3\r\n");
    fs::create_symlink(real, IniName());

    // A real leftover: the temporary file of an abandoned write, put back
    // under the name it had.
    std::string leftover;
    TSettingsFile cut(IniName(), Defaults);
    cut.SetBeforeReplace([&](const std::string& name) {
        leftover = name;
        fs::copy_file(name, Root + "/kept");
        throw EWriteError("the program ends here");
    });
    EXPECT_THROW(cut.Update(Writes("Skin", "SetSkin", "5")), EWriteError);
    fs::rename(Root + "/kept", leftover);
    ASSERT_EQ(leftover.rfind(real + ".tmp-", 0), 0u) << leftover;

    // One cut short while being written: its name alone marks it.
    const std::string own[] = {leftover, TSettingsFile::TemporaryNameFor(IniName())};
    WriteText(own[1], "[Skin]\r\nSetS");
    // Not the program's: other names, a link, a folder, a file with a second name.
    const std::string users[] = {
        IniName() + ".tmp-mine",
        IniName() + ".tmp-backup",
        IniName() + ".tmp-200412",
        IniName() + ".tmp-Ab3dE9",
        own[1].substr(0, own[1].size() - 1) + (own[1].back() == 'a' ? "b" : "a"),
        real + ".tmp-200412",
        IniName() + ".tmp-Ab3dE9~",
        IniName() + ".tmp-Ab3-E9",
        Program + "/other.ini.tmp-Ab3dE9",
        Home + "/elsewhere/option.ini.tmp-Ab3dE9",
        real + ".tmp-Ab3dE9.bak",
    };
    for (const std::string& name : users)
        WriteText(name, "mine");
    WriteText(Home + "/mine.txt", "mine");
    fs::create_symlink(Home + "/mine.txt", IniName() + ".tmp-LINK01");
    fs::create_directories(IniName() + ".tmp-FOLD01");
    WriteText(IniName() + ".tmp-FOLD01/inside", "mine");
    fs::create_hard_link(Home + "/mine.txt", real + ".tmp-HARD01");

    TSettingsFile next(IniName(), Defaults);
    next.Update([](TMemIniFile&, bool) { return false; });
    for (const std::string& name : own)
        EXPECT_FALSE(fs::exists(fs::symlink_status(name))) << name;
    for (const std::string& name : users)
        EXPECT_EQ(ReadText(name), "mine") << name;
    EXPECT_TRUE(fs::is_symlink(IniName() + ".tmp-LINK01"));
    EXPECT_EQ(ReadText(IniName() + ".tmp-FOLD01/inside"), "mine");
    EXPECT_EQ(ReadText(real + ".tmp-HARD01"), "mine");
    EXPECT_EQ(ReadText(Home + "/mine.txt"), "mine");
    EXPECT_EQ(ReadText(real), "[Skin]\r\nSetSkin=3\r\n");
}

// A write keeps the permissions of the file it replaces;
// a file made anew, or in place of one set aside, gets the usual ones.
TEST_F(SettingsFile, AWriteKeepsTheFilesPermissions) {
    const mode_t mask = ::umask(022);
    struct TCase {
        const char* Name;
        std::string Content;
        mode_t Mode; // 0: no file
        mode_t After;
    } cases[] = {
        {"private", Defaults, 0600, 0600},
        {"shared with the group", Defaults, 0640, 0640},
        {"new", "", 0, 0644},
        {"unreadable", std::string("\0\1", 2), 0600, 0644},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(IniName());
        if (c.Mode) {
            WriteText(IniName(), c.Content);
            ::chmod(IniName().c_str(), c.Mode);
        }
        TSettingsFile file(IniName(), Defaults);
        file.Update(Writes("Skin", "SetSkin", "4"));
        struct stat st {};
        ASSERT_EQ(::stat(IniName().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.After);
    }
    ::umask(mask);
}
