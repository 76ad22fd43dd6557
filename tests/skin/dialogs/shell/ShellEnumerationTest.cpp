/*
 * Tests for listing a directory into shell items and for putting those items in order. A fixture
 * folder with one entry of each kind is listed under every mix of the folder, non-folder and
 * hidden flags. Path keeps a name's raw bytes, while DisplayName is made readable. A folder that
 * cannot be opened gives no items and the system's error text. The sort tests check
 * SortShellItems, NaturalCompare and the byte keys from AppendNaturalKey against each other and
 * against a reference comparator. They also feed TShellSortedList batch by batch through Add,
 * Merge and CopyTo, then empty it with MoveTo.
 */
#include "skin/dialogs/shell/ShellEnumeration.h"
#include "skin/dialogs/shell/ShellSort.h"
#include "skin/dialogs/shell/TShellNamespace.h"
#include "skin/dialogs/shell/TShellSortedList.h"

#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Folders, files, a dot file, a link to a folder, a broken link, a FIFO and a
// name that is no UTF-8.
struct TListingFixture {
    TTempFolder Temp;
    // Temp.Path() ends in a separator, since other tests append names to it directly, so the last
    // character is dropped and the fixture adds "/" itself.
    std::string Dir = Temp.Path().substr(0, Temp.Path().size() - 1);

    // Eight entries. The expectations below show that the two dot names appear only with otHidden,
    // the link to a folder counts as a folder, and the broken link and the FIFO count as
    // non-folders.
    TListingFixture() {
        mkdir((Dir + "/Folder").c_str(), 0755);
        mkdir((Dir + "/.hidden-folder").c_str(), 0755);
        Temp.Write("clip.avi", "x");
        Temp.Write(".dotfile", "x");
        // 0xFF never occurs in valid UTF-8, so this name shows whether the listing keeps raw bytes
        // apart from the readable name.
        Temp.Write("bad\xff.txt", "x");
        Temp.Link(Dir + "/Folder", "link-to-folder");
        Temp.Link(Dir + "/nowhere", "broken-link");
        mkfifo((Dir + "/pipe").c_str(), 0644);
    }

    // Each folder gets a "/" suffix, so the set records kind as well as name. Using a set makes
    // the check independent of the order the directory returns.
    std::set<std::string> Names(TShellObjectTypes types) const {
        TShellListing listing = ListDirectory(Dir, types);
        EXPECT_EQ(listing.Error, "");
        std::set<std::string> names;
        for (const TShellItem& item : listing.Items)
            names.insert(item.Name() + (item.IsFolder() ? "/" : ""));
        return names;
    }
};

using TNames = std::set<std::string>;

// Lists a folder locked with mode 0. Permissions do not hold for root, so
// there the listing is made by a child that has dropped to the unprivileged
// "nobody" and reports the item count and the error through a pipe.
TShellListing ListLocked(const std::string& Parent, const std::string& Locked) {
    // A non-root user is already refused by mode 0, so a direct listing is enough.
    if (geteuid() != 0) return ListDirectory(Locked, {otFolders, otNonFolders});
    chmod(Parent.c_str(), 0755); // "nobody" must reach the locked folder
    int out[2];
    // The text "no pipe" differs from the expected error, so the test fails visibly instead of
    // hanging.
    if (pipe(out) != 0) return {{}, "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        std::string report = "setuid failed";
        // The group is dropped first, because once the user id is no longer root the process may
        // no longer change its group. If either call fails, the report stays without a '|'.
        if (setgid(65534) == 0 && setuid(65534) == 0) {
            TShellListing l = ListDirectory(Locked, {otFolders, otNonFolders});
            // Only the item count and the error cross the pipe, as "count|error".
            report = std::to_string(l.Items.size()) + "|" + l.Error;
        }
        (void)!write(out[1], report.data(), report.size());
        // _exit skips the exit handlers and static destructors copied from the parent by fork, so
        // the child ends without running the parent's cleanup.
        _exit(0);
    }
    // The parent must close its write end. Otherwise read never sees end of file and the loop
    // below blocks.
    close(out[1]);
    std::string report;
    char buffer[256];
    // Reads until end of file or an error, appending each chunk, so a report longer than 256 bytes
    // arrives in pieces.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    waitpid(child, nullptr, 0);
    const size_t bar = report.find('|');
    // With no bar, the whole report is the child's own failure text (or empty), and it becomes the
    // error with no items.
    if (bar == std::string::npos) return {{}, report};
    TShellListing listing;
    // Only the size matters to callers, so default items fill it. For example, "0|Permission
    // denied" gives zero items and that error.
    listing.Items.resize(std::stoul(report.substr(0, bar)));
    listing.Error = report.substr(bar + 1);
    return listing;
}

} // namespace

// otHidden adds dot names to whichever kind is asked for. An empty flag set lists nothing, even
// though the folder has entries.
TEST(ShellEnumeration, EachFlagSetListsItsItems) {
    TListingFixture f;
    EXPECT_EQ(f.Names({otFolders}), (TNames{"Folder/", "link-to-folder/"}));
    EXPECT_EQ(f.Names({otNonFolders}), (TNames{"clip.avi", "bad\xff.txt", "broken-link", "pipe"}));
    EXPECT_EQ(f.Names({otFolders, otHidden}), (TNames{"Folder/", "link-to-folder/", ".hidden-folder/"}));
    EXPECT_EQ(f.Names({otNonFolders, otHidden}),
              (TNames{"clip.avi", "bad\xff.txt", "broken-link", "pipe", ".dotfile"}));
    EXPECT_EQ(f.Names({}), TNames{});
}

TEST(ShellEnumeration, ItemsKeepTheirBytesAndStat) {
    TListingFixture f;
    TShellListing listing = ListDirectory(f.Dir, {otFolders, otNonFolders});
    auto find = [&](const std::string& name) {
        auto it = std::find_if(listing.Items.begin(), listing.Items.end(),
                               [&](const TShellItem& i) { return i.Name() == name; });
        EXPECT_NE(it, listing.Items.end()) << name;
        // A missing name yields a default item, so the later checks fail on values instead of
        // dereferencing end().
        return it == listing.Items.end() ? TShellItem{} : *it;
    };
    TShellItem bad = find("bad\xff.txt");
    EXPECT_EQ(bad.Path, f.Dir + "/bad\xff.txt") << "the exact bytes stay in the path";
    // In DisplayName the invalid byte is replaced by the UTF-8 replacement character.
    EXPECT_EQ(bad.DisplayName, "bad\xEF\xBF\xBD.txt");
    // One byte: the single "x" the fixture wrote.
    EXPECT_EQ(find("clip.avi").Stat.Size, 1);
    EXPECT_TRUE(find("link-to-folder").Stat.IsLink);
    EXPECT_TRUE(find("broken-link").Stat.IsLink);
    EXPECT_TRUE(S_ISFIFO(find("pipe").Stat.Mode));
}

TEST(ShellEnumeration, UnreadableFolderIsEmptyWithItsError) {
    TListingFixture f;
    TShellListing gone = ListDirectory(f.Dir + "/no-such-folder", {otFolders, otNonFolders});
    EXPECT_TRUE(gone.Items.empty());
    EXPECT_EQ(gone.Error, "No such file or directory");
    // Opening a regular file as a folder gives the not-a-directory text.
    EXPECT_EQ(ListDirectory(f.Dir + "/clip.avi", {otFolders}).Error, "Not a directory");

    std::string locked = f.Dir + "/Folder";
    // The mode is restored before the checks, so the folder can be removed afterwards whatever
    // they find.
    chmod(locked.c_str(), 0);
    TShellListing denied = ListLocked(f.Dir, locked);
    chmod(locked.c_str(), 0755);
    EXPECT_TRUE(denied.Items.empty());
    EXPECT_EQ(denied.Error, "Permission denied");
}

TEST(ShellEnumeration, PlacesAndComputerListTheirChildren) {
    TShellEnvironment env;
    env.Home = "/";
    TShellNamespace space(env);
    // With Home set to "/", the places are two folders and no files, and the computer's first
    // child is the root.
    EXPECT_EQ(ListFolder(space, space.PlacesItem(), {otFolders}).Items.size(), 2u); // home and the computer
    EXPECT_TRUE(ListFolder(space, space.PlacesItem(), {otNonFolders}).Items.empty());
    EXPECT_EQ(ListFolder(space, space.ComputerItem(), {otFolders}).Items[0].Path, "/");
}

TEST(ShellSort, FoldersFirstNaturalOrderWithoutCaseAndADeterministicTieBreak) {
    auto make = [](TShellItemKind kind, const std::string& name) {
        TShellItem item;
        item.Kind = kind;
        item.Path = "/d/" + name;
        item.DisplayName = DisplayNameOfBytes(name);
        return item;
    };
    std::vector<TShellItem> items = {
        make(ikFile, "file10.avi"), make(ikFile, "File2.avi"),  make(ikDirectory, "zeta"),
        make(ikFile, "file2.avi"),  make(ikDirectory, "Alpha"), make(ikFile, "a\xff"),
        make(ikFile, "a\xfe"),      make(ikFile, "file02.avi"),
    };
    // Every starting order gives the same result.
    std::vector<std::string> first;
    for (int round = 0; round < 8; ++round) {
        // Each of the eight rounds rotates by one, so every item starts first once. Round 0
        // already begins with "File2.avi".
        std::rotate(items.begin(), items.begin() + 1, items.end());
        std::vector<TShellItem> sorted = items;
        SortShellItems(sorted);
        std::vector<std::string> names;
        for (const TShellItem& i : sorted)
            names.push_back(i.Name());
        if (round == 0)
            first = names;
        else
            EXPECT_EQ(names, first);
    }
    // Folders come first. "file10" follows the 2s because 10 > 2 as numbers. "File2", "file02" and
    // "file2" tie naturally (case and leading zeros), and the tie-break orders them as a plain
    // byte comparison would, as it does "a\xfe" and "a\xff".
    EXPECT_EQ(first, (std::vector<std::string>{"Alpha", "zeta", "a\xfe", "a\xff", "File2.avi", "file02.avi",
                                               "file2.avi", "file10.avi"}));
}

TEST(ShellSort, NaturalCompareTable) {
    struct Case {
        const char* A;
        const char* B;
        int Expected;
    };
    // "file007" equals "file7" by value. "9" sorts before "a". '.' is below '0', so "a.b" sorts
    // before "a1". A 23-digit run, beyond 64-bit range, still outranks "1".
    const Case cases[] = {
        {"a2", "a10", -1},       {"A10", "a2", 1}, {"abc", "ABC", 0}, {"x", "x1", -1},
        {"file007", "file7", 0}, {"9", "a", -1},   {"a.b", "a1", -1}, {"99999999999999999999999", "1", 1},
    };
    // The keys are compared as bytes, and the result is clamped to -1, 0 or 1 so it can be matched
    // exactly against NaturalCompare.
    auto keyOrder = [](std::string_view a, std::string_view b) {
        std::string ka, kb;
        AppendNaturalKey(a, ka);
        AppendNaturalKey(b, kb);
        const int c = ka.compare(kb);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NaturalCompare(c.A, c.B), c.Expected) << c.A << " vs " << c.B;
        // Swapping the arguments must negate the result.
        EXPECT_EQ(NaturalCompare(c.B, c.A), -c.Expected) << c.B << " vs " << c.A;
        EXPECT_EQ(keyOrder(c.A, c.B), c.Expected) << c.A << " vs " << c.B;
    }
    // The keys keep the order of every pair of names that tell the tokens
    // apart: digits beside characters below and above "0", runs of each
    // length, leading zeros, letters of each case and script, bytes that
    // are no UTF-8, one name the start of another.
    const std::vector<std::string> names = {
        "",
        "0",
        "00",
        "007",
        "7",
        "10",
        "a",
        "A",
        "a0",
        "a 1",
        "a/1",
        "a:1",
        "a01",
        "a1b",
        "a1B",
        "a10b",
        "a9",
        "a99999",
        "Ab",
        "ab1",
        "\xc3\x89",
        "\xc3\xa9",
        "\xc9",
        "e\xcc\x81",
        "\xce\xa3x",
        "\xcf\x83",
        "\xd0\x96",
        "\xd0\xb6",
        "\xe4\xb8\xad",
        "z\xff",
        "z\xfe",
        std::string("z\xff") + "1",
        std::string(300, '1'),
        std::string(300, '2'),
        "1" + std::string(299, '0'),
        "x" + std::string(254, '9'),
        "x1" + std::string(254, '0'),
    };
    // All 37 × 37 ordered pairs, each name with itself included, so the key order and
    // NaturalCompare must agree on ties as well.
    for (const std::string& a : names)
        for (const std::string& b : names)
            EXPECT_EQ(keyOrder(a, b), NaturalCompare(a, b)) << a << " vs " << b;
}

TEST(ShellSort, EachColumnsOrderIsThePlainOrderAfterItsFigure) {
    // Names the natural order ties (case, leading zeros), folders among
    // files, sizes and times that tie.
    const char* names[] = {
        "b10",   "B10", "b010",  "b9",    "a", "A", "\xc3\x89t\xc3\x89", "\xc3\xa9t\xc3\xa9",
        "\xe9t", "z",   "clip2", "clip10"};
    std::vector<TShellItem> items;
    int n = 0;
    for (const char* name : names)
        for (TShellItemKind kind : {ikFile, ikDirectory}) {
            TShellItem item;
            item.Kind = kind;
            // The "-dir" suffix keeps each path unique: 12 names × 2 kinds = 24 items.
            item.Path = std::string("/d/") + name + (kind == ikFile ? "" : "-dir");
            item.DisplayName = DisplayNameOfBytes(item.Name());
            item.Stat.Valid = true;
            // Few distinct values force ties. For example, n = 0 and n = 5 both get size 0 and
            // time 0 or 3, so the tie-break decides.
            item.Stat.Size = (n * 7) % 5;
            item.Stat.ModifiedSec = (n * 3) % 4;
            items.push_back(item);
            ++n;
        }
    for (TShellSortColumn column : {scName, scSize, scModified})
        for (bool descending : {false, true}) {
            auto figure = [&](const TShellItem& i) -> int64_t {
                // A folder's size counts as 0, and the name column has no figure.
                if (column == scSize) return i.IsFolder() ? 0 : i.Stat.Size;
                return column == scModified ? i.Stat.ModifiedSec : 0;
            };
            std::vector<TShellItem> expected = items;
            std::sort(expected.begin(), expected.end(), [&](const TShellItem& a, const TShellItem& b) {
                int c = a.IsFolder() != b.IsFolder() ? (a.IsFolder() ? -1 : 1) : 0;
                if (c == 0 && figure(a) != figure(b)) c = figure(a) < figure(b) ? -1 : 1;
                if (c == 0) c = CompareShellItems(a, b);
                return descending ? c > 0 : c < 0;
            });
            // Starting from reversed input means a sort that left the order alone could not pass.
            std::vector<TShellItem> sorted(items.rbegin(), items.rend());
            SortShellItems(sorted, column, descending);
            EXPECT_EQ(sorted, expected) << static_cast<int>(column) << descending;
            // Put in order as a reading does, batch by batch, the list
            // copied out in between.
            TShellSortedList list(column, descending);
            std::vector<TShellItem> out;
            // Batches of five: 24 items give 5, 5, 5, 5, 4.
            for (size_t at = 0; at < items.size(); at += 5) {
                std::vector<TShellItem> batch(items.begin() + at,
                                              items.begin() + std::min(items.size(), at + 5));
                list.Add(batch);
                // Add takes the batch's items, leaving the vector empty.
                EXPECT_TRUE(batch.empty());
                list.Merge();
                list.CopyTo(out);
                EXPECT_EQ(out.size(), std::min(items.size(), at + 5));
                // After each merge, the items so far must keep their relative order from the full
                // expected list.
                EXPECT_TRUE(
                    std::is_sorted(out.begin(), out.end(), [&](const TShellItem& a, const TShellItem& b) {
                        return std::find(expected.begin(), expected.end(), a) <
                               std::find(expected.begin(), expected.end(), b);
                    }));
            }
            list.MoveTo(out);
            EXPECT_EQ(out, expected) << static_cast<int>(column) << descending;
            // MoveTo leaves the list empty.
            EXPECT_EQ(list.Count(), 0u);
        }
}

TEST(ShellSort, ColumnSortsUseTheListedStatEvenAfterADelete) {
    TTempFolder temp;
    std::string dir = temp.Path().substr(0, temp.Path().size() - 1);
    temp.Write("big.txt", std::string(300, 'x'));
    temp.Write("small.avi", "x");
    temp.Write("mid.mkv", std::string(20, 'x'));
    mkdir((dir + "/folder").c_str(), 0755);
    TShellListing listing = ListDirectory(dir, {otFolders, otNonFolders});
    // mid.mkv is deleted after listing, so its 20-byte size must come from the stat taken when it
    // was listed.
    unlink((dir + "/mid.mkv").c_str());

    auto order = [&](TShellSortColumn column, bool descending) {
        std::vector<TShellItem> items = listing.Items;
        SortShellItems(items, column, descending);
        std::vector<std::string> names;
        for (const TShellItem& i : items)
            names.push_back(i.Name());
        return names;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(order(scSize, false), (V{"folder", "small.avi", "mid.mkv", "big.txt"}));
    EXPECT_EQ(order(scSize, true), (V{"big.txt", "mid.mkv", "small.avi", "folder"}));
    // Ordered by extension after the folder: AVI, MKV, TXT.
    EXPECT_EQ(order(scType, false), (V{"folder", "small.avi", "mid.mkv", "big.txt"})); // AVI, MKV, TXT
    EXPECT_EQ(order(scName, false), (V{"folder", "big.txt", "mid.mkv", "small.avi"}));
}
