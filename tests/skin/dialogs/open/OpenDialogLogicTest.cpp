/*
 * Checks the open and save dialog's confirm logic without any window: FileExtension and
 * FilterExtension on plain names and masks, then DecideOk on requests built against a real
 * temporary folder. That folder holds ordinary files, a subfolder, a pipe, a link to a name never
 * made, names holding "?" and "*", and a name whose bytes are no UTF-8. Each table row fills a
 * TOkRequest, calls DecideOk and compares the action, the path and, for accepted rows, the file
 * list. A last test mixes openable files with a pipe, a vanished name and a folder in one
 * selection, and checks which land in Files and which in Skipped.
 */
#include "skin/dialogs/open/OpenDialogLogic.h"

#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

// The extension comes only from the last path component, so a dot in a folder name gives none.
// Only the last dot counts, and a trailing dot gives "." rather than nothing.
TEST(OpenDialogLogic, ExtensionsOfNamesAndFilters) {
    EXPECT_EQ(FileExtension("/a.b/report"), "");
    EXPECT_EQ(FileExtension("/a/report.txt"), ".txt");
    EXPECT_EQ(FileExtension("/a/report."), ".");
    EXPECT_EQ(FileExtension("archive.tar.gz"), ".gz");
    // FilterExtension gives the first pattern's extension with spaces trimmed. A mask holding
    // "*.*" anywhere gives none, as does an empty mask.
    for (auto [mask, ext] :
         {std::pair{"*.bmp;*.dib", ".bmp"}, std::pair{"*.jpg", ".jpg"}, std::pair{"*.*", ""},
          std::pair{"*.txt;*.*", ""}, std::pair{" *.png ; *.gif", ".png"}, std::pair{"", ""}})
        EXPECT_EQ(FilterExtension(mask), ext) << mask;
}

TEST(OpenDialogLogic, WhatConfirmingDoes) {
    // Path() ends with a separator, which is why "f" and "home" are appended directly and why the
    // parent-folder rows cut off its last character.
    TTempFolder temp;
    const std::string f = temp.Path() + "f";
    const std::string home = temp.Path() + "home";
    mkdir(f.c_str(), 0755);
    mkdir(home.c_str(), 0755);
    mkdir((f + "/sub").c_str(), 0755);
    for (const char* name :
         {"f/notes.txt", "f/exists.txt", "f/a.avi", "f/b.avi", "home/x.txt", "f/what?.avi", "f/all*.avi"})
        temp.Write(name, "x");
    // The pipe gives the okNotAFile rows and the link to the never-made "gone" gives the
    // broken-link row, which reads as missing.
    mkfifo((f + "/pipe").c_str(), 0644);
    symlink((f + "/gone").c_str(), (f + "/dangling").c_str());
    // A name that is no UTF-8: the edit shows (and gives back) replacement characters.
    temp.Write("f/\xFF\xFE.avi", "x");
    const std::string shown = "\xEF\xBF\xBD\xEF\xBF\xBD.avi";

    // Check and Overwrite feed CheckFileExists and OverwritePrompt. A null Folder means f, while
    // the rows named "virtual folder" pass an empty Folder. An empty Files means the accepted list
    // is expected to be just Path.
    struct TCase {
        const char* Name;
        bool Save;
        const char* Mask;
        const char* DefaultExt;
        std::string Text;
        TOkAction Action;
        std::string Path;
        std::vector<std::string> Selected = {};
        bool Check = true;
        bool Overwrite = false;
        const char* Folder = nullptr; // the listed folder, f unless given
        std::vector<std::string> Files = {};
    };
    // F is the listed folder with its separator, so the expected paths read F plus a name.
    const std::string F = f + "/";
    // With mask "*.txt" and default "log", "report" becomes report.txt: the filter's extension
    // wins. With "*.*" the default applies and gives report.log. A typed extension or a trailing
    // dot keeps the name exactly as typed.
    const TCase cases[] = {
        {"save as typed", true, "*.*", "", "report", okAccept, F + "report"},
        {"save, filter ext", true, "*.txt", "", "report", okAccept, F + "report.txt"},
        {"save keeps own ext", true, "*.txt", "", "report.doc", okAccept, F + "report.doc"},
        {"filter before default", true, "*.txt", "log", "report", okAccept, F + "report.txt"},
        {"default ext", true, "*.*", "log", "report", okAccept, F + "report.log"},
        {"mixed mask", true, "*.txt;*.*", "", "report", okAccept, F + "report"},
        {"trailing dot", true, "*.txt", "log", "report.", okAccept, F + "report."},
        {"overwrite asked", true, "*.txt", "", "exists", okAsk, F + "exists.txt", {}, true, true},
        {"no question", true, "*.txt", "", "new", okAccept, F + "new.txt", {}, true, true},
        {"save over a pipe", true, "*.*", "", "pipe", okNotAFile, F + "pipe"},
        {"save typed wins", true, "*.*", "", "other.avi", okAccept, F + "other.avi", {F + "a.avi"}},
        {"open completes", false, "*.*", "txt", "notes", okAccept, F + "notes.txt"},
        {"open filter completes", false, "*.txt", "", "notes", okAccept, F + "notes.txt"},
        {"open missing", false, "*.*", "", "missing", okMissing, F + "missing"},
        {"open missing, completed", false, "*.txt", "", "missing", okMissing, F + "missing"},
        {"open a broken link", false, "*.*", "", "dangling", okMissing, F + "dangling"},
        {"open unchecked", false, "*.*", "txt", "newname", okAccept, F + "newname.txt", {}, false},
        {"open a pipe", false, "*.*", "", "pipe", okNotAFile, F + "pipe"},
        {"open a pipe, completion on", false, "*.txt", "txt", "pipe", okNotAFile, F + "pipe"},
        {"selected pipe", false, "*.*", "", "pipe", okNotAFile, F + "pipe", {F + "pipe"}},
        {"selected file gone", false, "*.*", "", "gone.avi", okMissing, F + "gone.avi", {F + "gone.avi"}},
        {"selection shown", false, "*.*", "", shown, okAccept, F + "\xFF\xFE.avi", {F + "\xFF\xFE.avi"}},
        {"selection shown, save", true, "*.*", "", shown, okAccept, F + "\xFF\xFE.avi", {F + "\xFF\xFE.avi"}},
        {"emptied edit takes the selection",
         false,
         "*.*",
         "",
         "",
         okAccept,
         F + "\xFF\xFE.avi",
         {F + "\xFF\xFE.avi", F + "a.avi"},
         true,
         false,
         nullptr,
         {F + "\xFF\xFE.avi", F + "a.avi"}},
        {"emptied edit, save", true, "*.*", "", "", okStay, "", {F + "a.avi"}},
        {"typed beats selection", false, "*.*", "", "notes.txt", okAccept, F + "notes.txt", {F + "a.avi"}},
        {"multi-selection",
         false,
         "*.*",
         "",
         "b.avi",
         okAccept,
         F + "b.avi",
         {F + "a.avi", F + "b.avi"},
         true,
         false,
         nullptr,
         {F + "a.avi", F + "b.avi"}},
        {"absolute", false, "*.*", "", home + "/x.txt", okAccept, home + "/x.txt"},
        {"home", false, "*.*", "", "~/x.txt", okAccept, home + "/x.txt"},
        {"typed folder", false, "*.*", "", "sub", okNavigate, F + "sub"},
        {"home folder", true, "*.*", "", "~", okNavigate, home},
        {"parent folder", false, "*.*", "", "..", okNavigate, temp.Path().substr(0, temp.Path().size() - 1)},
        {"home's parent, save", true, "*.*", "txt", "~/..", okNavigate,
         temp.Path().substr(0, temp.Path().size() - 1)},
        {"this folder", false, "*.txt", "", "sub/.", okNavigate, F + "sub"},
        {"pattern", false, "*.*", "", "*.avi", okMask, "*.avi"},
        // A name holding "?" or "*" that names a file is that file.
        {"file named like a pattern", false, "*.*", "", "what?.avi", okAccept, F + "what?.avi"},
        {"file named like a pattern, save", true, "*.*", "", "all*.avi", okAccept, F + "all*.avi"},
        {"pattern naming no file", false, "*.*", "", "what*.avi", okMask, "what*.avi"},
        {"empty", false, "*.*", "", "", okStay, ""},
        {"virtual folder", false, "*.*", "", "notes.txt", okMissing, "notes.txt", {}, true, false, ""},
        {"virtual folder, save", true, "*.*", "", "notes.txt", okStay, "", {}, true, false, ""},
        {"absolute from places", false, "*.*", "", F + "a.avi", okAccept, F + "a.avi", {}, true, false, ""},
    };
    // Every row gets a fresh request and the same Home, so the "~" rows resolve under home.
    for (const TCase& c : cases) {
        TOkRequest r;
        r.SaveMode = c.Save;
        r.Mask = c.Mask;
        r.DefaultExt = c.DefaultExt;
        r.Text = c.Text;
        r.Selected = c.Selected;
        r.CheckFileExists = c.Check;
        r.OverwritePrompt = c.Overwrite;
        r.Folder = c.Folder ? c.Folder : f;
        r.Home = home;
        TOkDecision d = DecideOk(r);
        EXPECT_EQ(d.Action, c.Action) << c.Name;
        EXPECT_EQ(d.Path, c.Path) << c.Name;
        // The file list is compared only for accepted rows. For the other actions only the action
        // and the path are checked.
        if (c.Action == okAccept) {
            EXPECT_EQ(d.Files, c.Files.empty() ? std::vector<std::string>{c.Path} : c.Files) << c.Name;
        }
    }
}

// A selection opens its regular files; what else was chosen with them (a
// pipe, a name gone meanwhile, a folder) comes back as skipped. Only a
// selection with nothing to open is refused.
TEST(OpenDialogLogic, ASelectionOpensItsFilesAndHandsBackTheRest) {
    TTempFolder temp;
    const std::string f = temp.Path() + "f";
    mkdir(f.c_str(), 0755);
    mkdir((f + "/sub").c_str(), 0755);
    // Write returns the full path of the file it wrote.
    const std::string a = temp.Write("f/a.avi", "x"), b = temp.Write("f/b.avi", "x");
    const std::string pipe = f + "/pipe", gone = f + "/gone.avi", sub = f + "/sub";
    mkfifo(pipe.c_str(), 0644);

    TOkRequest r;
    r.Folder = f;
    r.Mask = "*.*";
    // The selection order is a, pipe, gone, b, and "gone" is never created.
    r.Selected = {a, pipe, gone, b};
    r.SelectedFolders = {sub};
    // An empty text accepts the first openable file, a. Text naming b makes b the Path. Text
    // naming the pipe still gives a. In every case Files keeps the regular files in selection
    // order, and Skipped lists the other selected names, then the folder.
    const std::pair<const char*, std::string> texts[] = {{"", a}, {"b.avi", b}, {"pipe", a}};
    for (const auto& [text, path] : texts) {
        SCOPED_TRACE(text);
        r.Text = text;
        const TOkDecision d = DecideOk(r);
        EXPECT_EQ(d.Action, okAccept);
        EXPECT_EQ(d.Path, path);
        EXPECT_EQ(d.Files, (std::vector<std::string>{a, b}));
        EXPECT_EQ(d.Skipped, (std::vector<std::string>{pipe, gone, sub}));
    }

    // Once no regular file is left in the selection, DecideOk refuses with okNotAFile, and the
    // Path is the first selected entry, the pipe.
    r.Text = "";
    r.Selected = {pipe, gone};
    const TOkDecision none = DecideOk(r);
    EXPECT_EQ(none.Action, okNotAFile);
    EXPECT_EQ(none.Path, pipe);
}
