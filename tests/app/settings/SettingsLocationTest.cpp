/*
 * Tests where the settings file is placed. LocateSettingsFile gives option.ini in the program
 * folder while that folder is writable; otherwise it gives the XDG config folder's subfolder,
 * which it creates, and copies an existing program-folder option.ini there once.
 * SettingsConfigFolder uses XDG_CONFIG_HOME only when it is an absolute path, else HOME/.config.
 * Each test runs inside the temporary root that SettingsFolders sets up, and blocks writes to the
 * program folder only within a ReadOnlyFolder scope, so results are checked after that scope ends.
 */
#include "app/settings/SettingsLocation.h"

#include "SettingsFolders.h"

using SettingsLocation = SettingsFolders;

TEST_F(SettingsLocation, BesideAWritableProgramAndInTheConfigFolderOtherwise) {
    // The folder is given with and without a trailing slash; both must name the same file.
    TSettingsLocation beside = LocateSettingsFile(Program + "/");
    EXPECT_EQ(beside.FileName, Program + "/option.ini");
    EXPECT_EQ(beside.Place, TSettingsPlace::ProgramFolder);
    EXPECT_EQ(LocateSettingsFile(Program).FileName, Program + "/option.ini");

    TSettingsLocation elsewhere;
    {
        // Config stays writable so a root run, acting as "nobody", can still create the config
        // subfolder.
        ReadOnlyFolder readOnly(Program, {Config});
        elsewhere = LocateSettingsFile(Program);
    }
    EXPECT_EQ(elsewhere.FileName, Config + "/duvavudezaruvove/option.ini");
    EXPECT_EQ(elsewhere.Place, TSettingsPlace::ConfigFolder);
    EXPECT_TRUE(std::filesystem::is_directory(Config + "/duvavudezaruvove"));
    EXPECT_EQ(FileCount(Program), 0); // the probe left nothing behind
}

TEST_F(SettingsLocation, ConfigFolderFollowsXdgRules) {
    struct Case {
        const char* xdg; // nullptr: unset
        std::string expected;
    };
    // A trailing slash is dropped; relative, empty and unset values all fall back to Home/.config.
    const Case cases[] = {
        {"/somewhere/cfg", "/somewhere/cfg/duvavudezaruvove"},
        {"/somewhere/cfg/", "/somewhere/cfg/duvavudezaruvove"},
        {"relative/cfg", Home + "/.config/duvavudezaruvove"}, // relative values are ignored
        {"", Home + "/.config/duvavudezaruvove"},
        {nullptr, Home + "/.config/duvavudezaruvove"},
    };
    for (const Case& c : cases) {
        if (c.xdg)
            ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        // The streamed value names the failing case, since one test runs all of them.
        EXPECT_EQ(SettingsConfigFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(SettingsLocation, SettingsOfAReadOnlyProgramFolderCarryOver) {
    WriteText(IniName(), "[Skin]\r\nSetSkin=4\r\n");
    TSettingsLocation location;
    {
        ReadOnlyFolder readOnly(Program, {Config});
        location = LocateSettingsFile(Program);
    }
    ASSERT_EQ(location.Place, TSettingsPlace::ConfigFolder);
    EXPECT_EQ(ReadText(location.FileName), "[Skin]\r\nSetSkin=4\r\n");

    // Once there, the copy is the settings file: it is not copied again.
    WriteText(location.FileName, "[Skin]\r\nSetSkin=2\r\n");
    {
        // The program folder still holds SetSkin=4, so reading 2 afterwards proves no second copy.
        ReadOnlyFolder readOnly(Program, {Config});
        location = LocateSettingsFile(Program);
    }
    EXPECT_EQ(ReadText(location.FileName), "[Skin]\r\nSetSkin=2\r\n");
}

TEST_F(SettingsLocation, DefaultFoldersLieBelowHome) {
    EXPECT_EQ(DefaultOutputFolder(), Home + "/Vantrel视频软件/输出");
    EXPECT_EQ(DefaultSnapshotFolder(), Home + "/Vantrel视频软件/快照");
}

// A settings file in the settings folder that is a link naming no file yet
// gets the copy through the link; the link stays.
TEST_F(SettingsLocation, SettingsCarryOverThroughALinkThatNamesNoFileYet) {
    namespace fs = std::filesystem;
    WriteText(IniName(), "[Skin]\r\nSetSkin=4\r\n");
    const std::string folder = Config + "/duvavudezaruvove";
    fs::create_directories(folder);
    fs::create_directories(Home + "/kept");
    // From Config/duvavudezaruvove, "../../" reaches Root, so the link names
    // Root/home/kept/real.ini, which does not exist yet.
    fs::create_symlink("../../home/kept/real.ini", folder + "/option.ini");
    TSettingsLocation location;
    {
        // Home/kept must stay writable so the copy can create real.ini through the link.
        ReadOnlyFolder readOnly(Program, {Config, Home + "/kept"});
        location = LocateSettingsFile(Program);
    }
    ASSERT_EQ(location.Place, TSettingsPlace::ConfigFolder);
    EXPECT_TRUE(fs::is_symlink(location.FileName));
    EXPECT_EQ(ReadText(Home + "/kept/real.ini"), "[Skin]\r\nSetSkin=4\r\n");
}
