#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the open and save dialogs decide when the user confirms (Open or
// Save, Enter in the name edit or the list), apart from the windows.

// A name's extension: its tail from the last "." of its last part ("." for
// a name ending in "."), empty without one.
std::string FileExtension(std::string_view Name);
// The extension a filter's mask gives ("*.bmp;*.dib": ".bmp"); empty for a
// mask holding ".*" ("*.*", "*.txt;*.*").
std::string FilterExtension(std::string_view Mask);
// The save completion: the filter's extension when the name has none, then
// "." + DefaultExt when it still has none. A name ending in "." stays.
std::string SaveCompletion(const std::string& Name, std::string_view Mask, std::string_view DefaultExt);

struct TOkRequest {
    bool SaveMode = false;
    bool CheckFileExists = true;
    bool OverwritePrompt = false;
    std::string DefaultExt; // without the dot
    std::string Mask;       // the selected filter's masks
    std::string Folder;     // the listed folder; empty for places and the computer
    std::string Home;       // what "~" stands for
    std::string Text;       // the name edit's text
    // The selected files (not folders) in row order.
    std::vector<std::string> Selected;
    // The selected folders, in row order.
    std::vector<std::string> SelectedFolders;
};

enum class TOkAction {
    okStay,     // nothing happens; the dialog stays open
    okNavigate, // the list goes to Path
    okMask,     // the typed pattern becomes the list's mask
    okAsk,      // the overwrite question for Path; OK accepts
    okAccept,   // the dialog closes with FileName Path and Files
    okMissing,  // Path names nothing (a broken link included): the user is told; the dialog stays
    okNotAFile, // Path is a pipe, socket or device: the user is told; the dialog stays
    okDenied,   // Path may not be read, or lies in a folder that may not be entered: the user is told
    okSilent,   // Path lies where the file system does not answer: the user is told
    okLinkLoop, // Path leads through a loop of links (or too long a chain): the user is told
};
using enum TOkAction;

struct TOkDecision {
    TOkAction Action = okStay;
    std::string Path;
    std::vector<std::string> Files;
    // Chosen with Files but left out: no regular file (a pipe, a device, a
    // folder, a name gone meanwhile), in row order, the folders last.
    std::vector<std::string> Skipped;
};

// The typed text wins over the selection unless it is the name of a
// selected file as the list shows it; a pattern ("*" or "?") filters the
// list unless it names an existing file, which it then is (a name that is no UTF-8 shows with
// replacement characters, and the file's own bytes are returned); in open
// mode an empty edit takes the selected files. Only regular files are
// opened (a FIFO, device or folder never): a selection that holds some
// opens those and hands back the others as skipped, one that holds none is
// refused for its first entry; a typed folder is entered;
// "~/..." and absolute paths are taken as they stand; a relative name is
// refused while a virtual folder is listed. A file or folder the system
// will not let the user read or enter is refused as such, not as missing, and
// one where the file system does not answer as that. In open mode a missing name is
// tried with the completion extension (DefaultExt, else the filter's); in
// save mode the name returned and checked for overwriting is the completed
// one.
TOkDecision DecideOk(const TOkRequest& Request);
// What DecideOk looks at, by the text alone: the typed path, else the first
// selected file, else the listed folder; empty for none. The place said not
// to answer when the decision's looks do not.
std::string OkSubject(const TOkRequest& Request);
