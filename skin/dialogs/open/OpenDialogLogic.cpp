#include "skin/dialogs/open/OpenDialogLogic.h"

#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <algorithm>
#include <cerrno>

namespace {

std::string NamePart(std::string_view Path) {
    size_t slash = Path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? Path : Path.substr(slash + 1));
}

// The edit shows a name as UTF-8 text: bytes that are no UTF-8 come back
// from it as replacement characters, so a selected file is matched by its
// bytes or by what the list shows of them.
bool NamesFile(const std::string& Text, const std::string& File) {
    const std::string name = NamePart(File);
    return Text == name || Text == DisplayNameOfBytes(name);
}

TOkDecision Refuse(TOkAction Action, const std::string& Path) {
    TOkDecision d;
    d.Action = Action;
    d.Path = Path;
    return d;
}

// Why an existing name cannot be opened, or okAccept when it can: one look.
TOkAction OpenableAs(const std::string& Path) {
    const TPathLook at = LookAtPath(Path);
    if (!at.Answered) return okSilent;
    if (at.Denied) return okDenied;
    if (at.File()) return okAccept;
    return at.Other() ? okNotAFile : okMissing;
}

// The selection opened: its regular files, the rest skipped. Path is
// APreferred when that is one of them, else the first; none refuses the
// selection for its first entry.
TOkDecision OpenSelection(const TOkRequest& R, const std::string& APreferred) {
    TOkDecision d;
    for (const std::string& f : R.Selected)
        (OpenableAs(f) == okAccept ? d.Files : d.Skipped).push_back(f);
    if (d.Files.empty()) return Refuse(OpenableAs(R.Selected.front()), R.Selected.front());
    d.Skipped.insert(d.Skipped.end(), R.SelectedFolders.begin(), R.SelectedFolders.end());
    d.Action = okAccept;
    const bool preferred = std::find(d.Files.begin(), d.Files.end(), APreferred) != d.Files.end();
    d.Path = preferred ? APreferred : d.Files.front();
    return d;
}

// Why Path (or its completion, looked at as Name) names nothing: a loop of
// links is said as such.
TOkAction Missing(const TPathLook& Path, const TPathLook& Name) {
    return Path.Error == ELOOP || Name.Error == ELOOP ? okLinkLoop : okMissing;
}

// The path the typed text names: "~/...", absolute, or relative to the
// listed folder; empty for a relative name while a virtual folder is listed.
std::string TypedPath(const TOkRequest& R) {
    const std::string& text = R.Text;
    if (text == "~" || text.starts_with("~/")) return ResolvePath(R.Home + text.substr(1));
    if (text.starts_with('/')) return ResolvePath(text);
    if (R.Folder.empty()) return {};
    return ResolvePath(JoinPath(R.Folder, text));
}

} // namespace

std::string FileExtension(std::string_view Name) {
    const std::string name = NamePart(Name);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string FilterExtension(std::string_view Mask) {
    if (Mask.find(".*") != std::string_view::npos) return {};
    std::string_view first = Mask.substr(0, Mask.find(';'));
    while (!first.empty() && first.front() == ' ')
        first.remove_prefix(1);
    while (!first.empty() && first.back() == ' ')
        first.remove_suffix(1);
    return FileExtension(first);
}

std::string SaveCompletion(const std::string& Name, std::string_view Mask, std::string_view DefaultExt) {
    std::string name = Name;
    if (FileExtension(name).empty()) name += FilterExtension(Mask);
    if (FileExtension(name).empty() && !DefaultExt.empty()) name += "." + std::string(DefaultExt);
    return name;
}

std::string OkSubject(const TOkRequest& R) {
    const std::string& text = R.Text;
    if (text.empty()) return R.Selected.empty() ? R.Folder : R.Selected.front();
    if (text == "~" || text.starts_with("~/")) return NormalizePath(R.Home + text.substr(1));
    if (text.starts_with('/')) return NormalizePath(text);
    return R.Folder.empty() ? std::string() : NormalizePath(JoinPath(R.Folder, text));
}

TOkDecision DecideOk(const TOkRequest& R) {
    TOkDecision d;
    const std::string& text = R.Text;
    if (text.empty()) {
        if (R.SaveMode || R.Selected.empty()) return d;
        // Nothing typed: the selection is what the user chose.
        return OpenSelection(R, R.Selected.front());
    }
    // A pattern filters the list, unless it is the name of a file there.
    if (text.find_first_of("*?") != std::string::npos && !IsExistingFile(TypedPath(R))) {
        d.Action = okMask;
        d.Path = text;
        return d;
    }
    // The selection, when the edit names one of its files.
    if (!R.Selected.empty()) {
        auto named = std::find_if(R.Selected.begin(), R.Selected.end(),
                                  [&](const std::string& f) { return NamesFile(text, f); });
        if (named != R.Selected.end()) {
            if (R.SaveMode) {
                const TPathLook at = LookAtPath(*named, false);
                if (!at.Answered) return Refuse(okSilent, *named);
                if (at.Denied) return Refuse(okDenied, *named);
                if (at.Other()) return Refuse(okNotAFile, *named);
                d.Action = R.OverwritePrompt && at.File() ? okAsk : okAccept;
                d.Path = *named;
                d.Files = {*named};
                return d;
            }
            return OpenSelection(R, *named);
        }
    }
    const std::string path = TypedPath(R);
    if (path.empty()) // places and the computer hold no files
        return R.SaveMode ? d : Refuse(okMissing, text);
    // One look answers every question about the path (and one more about
    // its completion): on a slow share each look is several calls.
    const TPathLook at = LookAtPath(path, !R.SaveMode);
    if (!at.Answered) return Refuse(okSilent, path);
    if (at.Denied) return Refuse(okDenied, path);
    // A folder opens however it is spelt ("..", "~/Videos/..", "a/./b").
    if (at.Folder()) {
        d.Action = okNavigate;
        d.Path = path;
        return d;
    }
    if (text.ends_with('/')) return Refuse(Missing(at, at), path);

    if (R.SaveMode) {
        const std::string name = SaveCompletion(path, R.Mask, R.DefaultExt);
        const TPathLook named = name == path ? at : LookAtPath(name, false);
        if (!named.Answered) return Refuse(okSilent, name);
        if (named.Denied) return Refuse(okDenied, name);
        if (named.Folder()) return d;
        if (named.Other()) return Refuse(okNotAFile, name);
        d.Action = R.OverwritePrompt && named.File() ? okAsk : okAccept;
        d.Path = name;
        d.Files = {name};
        return d;
    }
    if (at.Other()) return Refuse(okNotAFile, path);
    std::string name = path;
    TPathLook named = at;
    if (!at.File() && FileExtension(name).empty()) {
        const std::string ext = R.DefaultExt.empty() ? FilterExtension(R.Mask) : "." + R.DefaultExt;
        name += ext;
        if (name != path) named = LookAtPath(name);
    }
    if (!named.Answered) return Refuse(okSilent, name);
    if (named.Denied) return Refuse(okDenied, name);
    if (named.Folder()) return d;
    if (named.Other()) return Refuse(okNotAFile, name);
    // A broken link names nothing either: its target is missing.
    if (R.CheckFileExists && !named.File()) return Refuse(Missing(at, named), path);
    d.Action = okAccept;
    d.Path = name;
    d.Files = {name};
    return d;
}
