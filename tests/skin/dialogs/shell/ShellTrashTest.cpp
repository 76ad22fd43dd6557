/*
 * Exercises EscapeTrashPath, which percent-escapes the path written into a trash info file, and
 * MoveToTrash, which moves an item to a Trash/files folder and writes a matching
 * Trash/info/<name>.trashinfo. MoveToTrash reports the outcome as a TTrashResult. Each test builds
 * its items in a TTempFolder and passes a data folder inside it, so the home trash lies in that
 * folder. The last test needs a second writable volume and skips without one.
 */
#include "skin/dialogs/shell/ShellTrash.h"

#include "skin/dialogs/filectrl/FilePaths.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads a whole file into a string; a file that cannot be opened yields an empty string.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(ShellTrash, EscapesAllButUnreservedCharactersAndSlashes) {
    struct TCase {
        const char* Path;
        const char* Escaped;
    };
    // The cases cover kept characters (letters, digits, . ~ _ - and /), a space and a literal %,
    // the UTF-8 bytes of a non-ASCII name, and a control byte and a non-UTF-8 byte; each escaped
    // byte becomes % and two uppercase hex digits.
    for (const TCase& c :
         {TCase{"/home/u/a.b~c_d-e", "/home/u/a.b~c_d-e"},
          TCase{"/home/u/my file%.txt", "/home/u/my%20file%25.txt"},
          TCase{"/home/u/视频", "/home/u/%E8%A7%86%E9%A2%91"}, TCase{"/x/\n\xff", "/x/%0A%FF"}})
        EXPECT_EQ(EscapeTrashPath(c.Path), c.Escaped);
}

TEST(ShellTrash, MovesIntoTheHomeTrashWithAnInfoFileAndFreeNames) {
    TTempFolder temp;
    const std::string data = temp.Path() + "data";
    const std::string first = temp.Write("clip one.avi", "1");
    TTrashResult a = MoveToTrash(first, data);
    ASSERT_TRUE(a.Ok) << a.Error;
    EXPECT_EQ(a.TrashedPath, data + "/Trash/files/clip one.avi");
    EXPECT_TRUE(IsExistingFile(a.TrashedPath));
    EXPECT_FALSE(IsExistingFile(first));
    const std::string info = Read(data + "/Trash/info/clip one.avi.trashinfo");
    // rfind(prefix, 0) returns 0 only when info starts with prefix, so this checks that the header
    // and the escaped Path= line come first.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + EscapeTrashPath(first) + "\nDeletionDate=", 0), 0u) << info;
    // The file must end right after a DeletionDate value exactly as long as YYYY-MM-DDThh:mm:ss
    // and a newline.
    EXPECT_EQ(info.size(),
              info.find("DeletionDate=") + std::string("DeletionDate=YYYY-MM-DDThh:mm:ss\n").size());

    // The same name again takes the next free one; a folder goes the same way.
    temp.Write("clip one.avi", "2");
    TTrashResult b = MoveToTrash(first, data);
    ASSERT_TRUE(b.Ok) << b.Error;
    // The second clip one.avi finds the first one's name taken and gets .2 appended, and the info
    // file is named to match.
    EXPECT_EQ(b.TrashedPath, data + "/Trash/files/clip one.avi.2");
    EXPECT_EQ(b.InfoPath, data + "/Trash/info/clip one.avi.2.trashinfo");
    mkdir((temp.Path() + "dir").c_str(), 0755);
    temp.Write("dir/inside", "x");
    // A folder moves whole, with its contents.
    EXPECT_TRUE(MoveToTrash(temp.Path() + "dir", data).Ok);
    EXPECT_TRUE(IsExistingFile(data + "/Trash/files/dir/inside"));
}

TEST(ShellTrash, AnItemThatCannotGoLeavesEverythingAsItWas) {
    TTempFolder temp;
    const std::string data = temp.Path() + "data";
    EXPECT_FALSE(MoveToTrash(temp.Path() + "missing", data).Ok);
    EXPECT_FALSE(MoveToTrash("/", data).Ok);
    // A trash that is a file, not a folder: the item stays.
    mkdir(data.c_str(), 0755);
    // Data/Trash is a plain file, so the trash folders cannot be made under it; the move fails and
    // the item is left as it was, as the read below confirms.
    temp.Write("data/Trash", "not a folder");
    const std::string file = temp.Write("keep.txt", "k");
    TTrashResult r = MoveToTrash(file, data);
    EXPECT_FALSE(r.Ok);
    // The system's reason, which the views put in the user's words.
    EXPECT_EQ(r.Error, std::strerror(ENOTDIR));
    EXPECT_EQ(Read(file), "k");
}

TEST(ShellTrash, AnItemOnAnotherVolumeGoesToThatVolumesOwnTrash) {
    // A second writable volume: the shared-memory file system, when it is one.
    TTempFolder temp;
    struct stat home {
    }, shm{};
    // The test needs /dev/shm to exist, be writable and sit on a different device from the temp
    // folder; otherwise the other-volume case would not be reached.
    if (stat(temp.Path().c_str(), &home) != 0 || stat("/dev/shm", &shm) != 0 || home.st_dev == shm.st_dev ||
        access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable volume at /dev/shm";
    std::string folder = "/dev/shm/duva-test-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so folder then names the directory it made.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string trash = "/dev/shm/.Trash-" + std::to_string(getuid());
    // A volume trash stores Path relative to the volume's top, for example
    // duva-test-AbC123/clip.avi.
    const std::string name = folder.substr(std::string("/dev/shm/").size()) + "/clip.avi";
    std::ofstream(folder + "/clip.avi") << "c";

    TTrashResult r = MoveToTrash(folder + "/clip.avi", temp.Path() + "data");
    std::error_code ec;
    // Cleanup runs before the asserts so a failing check still leaves no test folder in /dev/shm.
    std::filesystem::remove_all(folder, ec);
    ASSERT_TRUE(r.Ok) << r.Error;
    const std::string info = Read(r.InfoPath);
    const std::string trashed = Read(r.TrashedPath);
    unlink(r.TrashedPath.c_str());
    unlink(r.InfoPath.c_str());
    // Only empty trash folders go: another run may be using the same trash.
    for (const std::string& made : {trash + "/files", trash + "/info", trash})
        rmdir(made.c_str());

    EXPECT_EQ(r.TrashedPath, trash + "/files/clip.avi");
    EXPECT_EQ(trashed, "c");
    // The home trash under data was never made, so the item did not go the same-volume way.
    EXPECT_FALSE(IsExistingDirectory(temp.Path() + "data/Trash")) << "not the home trash";
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + EscapeTrashPath(name) + "\nDeletionDate=", 0), 0u)
        << "a volume trash keeps the path below the volume's top: " << info;
}
