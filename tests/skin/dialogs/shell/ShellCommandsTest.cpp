/*
 * Runs rename, new folder and move to trash against real temporary folders. Each command is asked
 * through a TDoorQuestion and reports back through a callback, so the helpers serve the main
 * thread until that callback has fired. Answer does that wait once, and Rename and NewFolder only
 * fit each command's call to it. The tests fix the exact error texts, that a rename never
 * overwrites, how new folder names skip taken ones, and that trash reports only the items it could
 * not move.
 */
#include "skin/dialogs/shell/ShellCommands.h"

#include "platform/sys/MainThread.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/ShellTypes.h"
#include "skin/dialogs/shell/TDoorQuestion.h"

#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include <cstdlib>

#include <sys/stat.h>

namespace {

// Opened in binary mode so the contents are compared byte for byte.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// TTempFolder::Path ends with a separator, so the last character is cut to let the tests append
// "/name".
std::string Folder(const TTempFolder& t) {
    return t.Path().substr(0, t.Path().size() - 1);
}

// What a command asked of the door answered, the window served until then:
// the item it changed or made (none: nothing changed) or the error's text.
struct TAnswer {
    std::optional<TShellItem> Item;
    std::string Error;
};

// The callback fills answer, and WaitServingFor keeps the main thread serving until it is set or
// the 30000 bound passes. With no answer the result carries "no answer", so the test fails on text
// instead of reading an empty optional.
template <class Ask> TAnswer Answer(Ask ask) {
    TDoorQuestion question;
    std::optional<TAnswer> answer;
    ask(question, [&](const std::optional<TShellItem>& Item, const EShellFileError* Error) {
        // A null error pointer means success and leaves Error empty.
        answer = TAnswer{Item, Error ? Error->Message() : ""};
    });
    WaitServingFor([&] { return answer.has_value(); }, 30000);
    return answer.value_or(TAnswer{std::nullopt, "no answer"});
}

// Item's label edited into Edited (none: a typed U+FFFD whose bytes cannot
// be told), shown as Shown.
TAnswer Rename(const TShellItem& Item, const std::optional<std::string>& Edited,
               const std::string& Shown = "") {
    // LabelEditText(Item) is passed as the text the editor started from, so an edit equal to it
    // counts as no change.
    return Answer([&](TDoorQuestion& Q, TRenamedThen Then) {
        AskRenameAsEdited(Q, Item, LabelEditText(Item), Edited, Shown, std::move(Then));
    });
}

TAnswer NewFolder(const std::string& Parent) {
    return Answer(
        [&](TDoorQuestion& Q, TMadeThen Then) { AskNewFolder(Q, Parent, "New Folder", std::move(Then)); });
}

} // namespace

TEST(ShellCommands, RenameMovesTheItemAndNeverReplaces) {
    TTempFolder temp;
    std::string dir = Folder(temp);
    temp.Write("a.txt", "A");
    temp.Write("b.txt", "B");
    const TShellItem a = ItemForPath(dir + "/a.txt");

    // Renaming onto an existing name must fail with the EEXIST text and leave both files' contents
    // as they were.
    const TAnswer onto = Rename(a, "b.txt");
    EXPECT_EQ(onto.Error, "Rename to b.txt failed: File exists");
    EXPECT_FALSE(onto.Item);
    EXPECT_EQ(Read(dir + "/a.txt"), "A");
    EXPECT_EQ(Read(dir + "/b.txt"), "B");

    // The raw 0xFF byte goes into the path unchanged, while DisplayName shows U+FFFD in its place.
    const TAnswer renamed = Rename(a, "c \xff.txt");
    ASSERT_TRUE(renamed.Item) << renamed.Error;
    EXPECT_EQ(renamed.Item->Path, dir + "/c \xff.txt");
    EXPECT_EQ(renamed.Item->DisplayName, "c \xEF\xBF\xBD.txt");
    EXPECT_EQ(Read(dir + "/c \xff.txt"), "A");
}

TEST(ShellCommands, RenameRefusesBadNamesAndItemsThatCannotBeRenamed) {
    TTempFolder temp;
    std::string dir = Folder(temp);
    temp.Write("a.txt", "A");
    const TShellItem a = ItemForPath(dir + "/a.txt");
    struct Case {
        std::string Name;
        const char* Error;
    };
    // Empty, "." and ".." and a name holding '/' give EINVAL. 256 bytes gives ENAMETOOLONG, and
    // the last line of the test shows 255 still passes.
    const Case cases[] = {
        {"", "Invalid argument"},
        {".", "Invalid argument"},
        {"..", "Invalid argument"},
        {"x/y", "Invalid argument"},
        {std::string(256, 'n'), "File name too long"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rename(a, c.Name).Error, "Rename to " + c.Name + " failed: " + c.Error);
    // A typed U+FFFD whose bytes cannot be told is said as shown.
    EXPECT_EQ(Rename(a, std::nullopt, "a\xEF\xBF\xBD.txt").Error,
              "Rename to a\xEF\xBF\xBD.txt failed: Invalid or incomplete multibyte or wide character");
    // None of the refused renames touched the file.
    EXPECT_EQ(Read(dir + "/a.txt"), "A");

    // Left as given, a place, the root and a mount point: nothing changes,
    // nothing is said.
    TShellItem places;
    places.Kind = ikPlaces;
    const TShellItem proc = ItemForPath("/proc"); // a mount point everywhere
    // Each pair is an item and an edit that must produce no item and no error: an unchanged name,
    // a places entry, the root and a mount point.
    const std::pair<TShellItem, std::string> unchanged[] = {
        {a, "a.txt"}, {places, "x"}, {ItemForPath("/"), "x"}, {proc, "x"}};
    for (const auto& [item, edited] : unchanged) {
        const TAnswer answer = Rename(item, edited);
        EXPECT_FALSE(answer.Item) << item.Path;
        EXPECT_EQ(answer.Error, "") << item.Path;
    }
    EXPECT_TRUE(Rename(a, std::string(255, 'n')).Item) << "255 bytes is allowed";
}

TEST(ShellCommands, NewFolderTakesTheFirstFreeName) {
    TTempFolder temp;
    std::string dir = Folder(temp);
    // The first folder takes the bare name. Blocking "New Folder(2)" with a plain file shows that
    // numbering starts at (2), has no space, and treats any existing entry as taken, so the next
    // call gets (3).
    const TAnswer first = NewFolder(dir);
    ASSERT_TRUE(first.Item) << first.Error;
    EXPECT_EQ(first.Item->Path, dir + "/New Folder");
    temp.Write("New Folder(2)", "a file in the way");
    const TAnswer third = NewFolder(dir);
    ASSERT_TRUE(third.Item) << third.Error;
    EXPECT_EQ(third.Item->Path, dir + "/New Folder(3)");
    EXPECT_TRUE(third.Item->IsFolder());
    // With a missing parent the error quotes the full path of the first candidate name and the
    // ENOENT text.
    EXPECT_EQ(NewFolder(dir + "/missing").Error,
              "Cannot create folder \"" + dir + "/missing/New Folder\": No such file or directory");
}

TEST(ShellCommands, TrashMovesWhatMayGoAndSaysWhyTheRestDidNot) {
    TTempFolder temp;
    const std::string dir = Folder(temp);
    // Points the trash at dir/data, so trashed files land in data/Trash/files inside the temp
    // folder.
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    temp.Write("clip.avi", "x");
    temp.Write("other.avi", "y");
    TShellItem gone = ItemForPath(dir + "/gone.avi");
    // The path does not exist, so its kind is forced to a file to stand for an item removed after
    // it was listed.
    gone.Kind = ikFile;
    // In turn: one that goes, one gone meanwhile, a mount point (left alone,
    // unsaid), and one after them that goes too.
    const std::vector<TShellItem> items = {ItemForPath(dir + "/clip.avi"), gone, ItemForPath("/proc"),
                                           ItemForPath(dir + "/other.avi")};
    TDoorQuestion question;
    std::optional<std::vector<TTrashFailure>> failed;
    // The callback receives only the failures, each with its item and result.
    AskMoveToTrash(question, dir, items, [&](const std::vector<TTrashFailure>& Failed) { failed = Failed; });
    WaitServingFor([&] { return failed.has_value(); }, 30000);
    ASSERT_TRUE(failed);
    // Only gone.avi fails. /proc is skipped without a report, and other.avi after the failure is
    // still moved.
    ASSERT_EQ(failed->size(), 1u);
    EXPECT_EQ((*failed)[0].Item.Path, dir + "/gone.avi");
    EXPECT_EQ((*failed)[0].Result.Error, "No such file or directory");
    EXPECT_EQ(Read(dir + "/data/Trash/files/clip.avi"), "x");
    EXPECT_EQ(Read(dir + "/data/Trash/files/other.avi"), "y");
    EXPECT_FALSE(IsPathPresent(dir + "/clip.avi"));
    EXPECT_TRUE(IsExistingDirectory("/proc"));
}
