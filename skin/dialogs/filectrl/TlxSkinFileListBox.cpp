#include "skin/dialogs/filectrl/TlxSkinFileListBox.h"

#include "platform/sys/TFileDoor.h"

#include "platform/base/ScopeGuard.h"
#include "platform/base/SysUtils.h"
#include "platform/vcl/TCustomEdit.h"
#include "platform/vcl/TScreen.h"
#include "skin/dialogs/filectrl/ActOnAnswer.h"
#include "skin/dialogs/filectrl/DriveRoots.h"
#include "skin/dialogs/filectrl/FileMasks.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/filectrl/TlxSkinDirectoryListBox.h"
#include "skin/dialogs/filectrl/TlxSkinFilterComboBox.h"
#include "skin/dialogs/message/MessageTexts.h"
#include "skin/dialogs/shell/ShellViewContext.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

struct TlxSkinFileListBox::TFoundEntry {
    std::string Name;
    unsigned Attr = 0;
};

struct TlxSkinFileListBox::TEntry : TObject {
    std::string Name; // raw bytes
    bool Folder = false;
};

namespace {

// The attribute bits of the file controls.
enum : unsigned {
    faReadOnly = 1,
    faHidden = 2,
    faSysFile = 4,
    faVolumeID = 8,
    faDirectory = 16,
    faArchive = 32
};

unsigned AttributeWord(TlxFileType Type) {
    unsigned word = 0;
    if (Type.Contains(lxftReadOnly)) word |= faReadOnly;
    if (Type.Contains(lxftHidden)) word |= faHidden;
    if (Type.Contains(lxftSystem)) word |= faSysFile;
    if (Type.Contains(lxftVolumeID)) word |= faVolumeID;
    if (Type.Contains(lxftDirectory)) word |= faDirectory;
    if (Type.Contains(lxftArchive)) word |= faArchive;
    return word;
}

unsigned AttributesOf(const struct stat* St, const std::string& Name) {
    unsigned attr = 0;
    if (Name.starts_with('.') && Name != "." && Name != "..") attr |= faHidden;
    // A link counts as what it points at; a broken one is a system entry.
    if (!St) return attr | faSysFile;
    if (S_ISDIR(St->st_mode))
        attr |= faDirectory;
    else if (S_ISREG(St->st_mode))
        attr |= faArchive;
    else
        attr |= faSysFile;
    if (!(St->st_mode & S_IWUSR)) attr |= faReadOnly;
    return attr;
}

// Dir's entries that match Mask, with their attributes: one door call. A
// mount point is taken for a folder without asking its mount; a link is
// followed as a visit of the door (it may lead onto a mount that does not
// answer, and is then a system entry).
std::vector<TlxSkinFileListBox::TFoundEntry> ReadEntries(const std::string& Dir, const std::string& Mask) {
    std::vector<TlxSkinFileListBox::TFoundEntry> found;
    std::string here = TFileDoor::Here();
    if (here.empty()) here = Dir;
    const std::vector<std::string> mounts = TFileDoor::Instance().MountPointsIn(here);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(Dir.c_str()), closedir);
    while (dir) {
        const dirent* e = readdir(dir.get());
        if (!e) break;
        const std::string name = e->d_name;
        // An entry matching several masks is listed once.
        if (!MatchesMaskList(name, Mask)) continue;
        struct stat st {};
        bool ok = false;
        if (std::binary_search(mounts.begin(), mounts.end(), JoinPath(here, name))) {
            st.st_mode = S_IFDIR | S_IWUSR;
            ok = true;
        } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            TFileDoor::Visit(JoinPath(here, name),
                             [&] { ok = fstatat(dirfd(dir.get()), name.c_str(), &st, 0) == 0; });
        } else {
            ok = fstatat(dirfd(dir.get()), name.c_str(), &st, 0) == 0;
        }
        found.push_back({name, AttributesOf(ok ? &st : nullptr, name)});
    }
    return found;
}

// "~" and "~/..." name the home folder.
std::string ExpandHome(const std::string& Text) {
    if (Text == "~" || Text.starts_with("~/")) return HomeFolder() + Text.substr(1);
    return Text;
}

} // namespace

TlxSkinFileListBox::TlxSkinFileListBox(TComponent* AOwner) : TlxSkinListBox(AOwner) {
    SetWidth(145);
    FDirectory = HomeFolder();
    SetSorted(true);
}

TlxSkinFileListBox::~TlxSkinFileListBox() = default;

void TlxSkinFileListBox::CreateWnd() {
    TlxSkinListBox::CreateWnd();
    FillFileList();
}

void TlxSkinFileListBox::Loaded() {
    TlxSkinListBox::Loaded();
    if (HandleAllocated()) FillFileList();
}

void TlxSkinFileListBox::Update() {
    FillFileList();
}

// What a look of the box found, shared by its door job and the box.
struct TlxSkinFileListBox::TListing {
    std::string Folder, Mask;
    // What to select once listed.
    std::string Select;
    // The linked directory list goes there too (typed text entered it).
    bool MoveDirList = false;
    // A refill of the folder shown: a folder that does not answer is said
    // in the list; entering one that does not answer is refused.
    bool Refill = false;
    // Set by the job; read on the GUI thread once it ended.
    int Error = 0; // entering Folder: errno value
    std::vector<TFoundEntry> Found;
};

void TlxSkinFileListBox::FillFileList() {
    if (!HandleAllocated() || ComponentState().Contains(csLoading)) return;
    auto listing = std::make_shared<TListing>();
    listing->Folder = FDirectory;
    listing->Mask = FMask;
    listing->Refill = true;
    Look(listing);
}

void TlxSkinFileListBox::Look(const std::shared_ptr<TListing>& Listing) {
    // A look still on its way is not wanted any more. The window waits a
    // slice; a folder that takes longer says it is being read, and its
    // entries come when it has been.
    TKeepAlive alive(this);
    TShellUpdating asking(FAsking);
    const bool answered = FLook.Ask(
        Listing->Folder,
        [Listing] {
            Listing->Error = EnterError(Listing->Folder);
            if (Listing->Error == 0 && TFileDoor::Progress())
                Listing->Found = ReadEntries(Listing->Folder, Listing->Mask);
        },
        [this, Listing](bool Answered) {
            ActOnAnswer(this, FAsking, [&] { ListingEnded(*Listing, Answered); });
        });
    if (answered || FreePending()) return;
    ShowNote(SkinResourceTextOr(SkinData(), "MSG_LOOKING", TResKey("MSG_LOOKING").DefaultText()));
}

void TlxSkinFileListBox::ListingEnded(TListing& Listing, bool Answered) {
    TKeepAlive alive(this);
    if (!Answered) {
        // Held on a mount one of the folder's links leads onto, the folder's
        // own answering: listed once more, the link then known not to answer.
        TFileDoor& door = TFileDoor::Instance();
        if (!FListedAgain && door.Answering(door.MountOf(Listing.Folder))) {
            FListedAgain = true;
            auto again = std::make_shared<TListing>();
            again->Folder = Listing.Folder;
            again->Mask = Listing.Mask;
            again->Select = Listing.Select;
            again->MoveDirList = Listing.MoveDirList;
            again->Refill = Listing.Refill;
            Look(again);
            return;
        }
        FListedAgain = false;
        if (Listing.Refill) {
            // Nothing is known of the folder: the list says so, not that it is empty.
            ShowNote(SkinResourceTextOr(SkinData(), "MSG_FOLDERNOTANSWERING",
                                        TResKey("MSG_FOLDERNOTANSWERING").DefaultText()));
            FileSelectionChanged();
            return;
        }
    }
    FListedAgain = false;
    const int error = Answered ? Listing.Error : ETIMEDOUT;
    if (error != 0) {
        // Past the slice the list said it was reading: a folder that could
        // not be entered leaves it on its own folder, listed again; its own
        // folder gone leaves it empty.
        if (!FAsking) {
            if (Listing.Refill)
                ShowNote("");
            else
                FillFileList();
            if (FreePending()) return;
        }
        throw CannotEnter(Listing.Folder, error);
    }
    FDirectory = Listing.Folder;
    FMask = Listing.Mask;
    ShowListing(Listing);
    if (FreePending()) return;
    if (!Listing.Select.empty()) SelectFileName(Listing.Select);
    if (FreePending()) return;
    if (Listing.MoveDirList && FDirList && FDirList->Directory() != FDirectory)
        FDirList->SetDirectory(FDirectory);
}

void TlxSkinFileListBox::ShowNote(const std::string& Text) {
    Clear();
    FEntries.clear();
    FNote = Text;
    if (!Text.empty()) Items()->AddObject(FillNote(Text), nullptr);
    UpDateScrollBar();
}

std::string TlxSkinFileListBox::FillNote(const std::string& Text) {
    const size_t at = Text.find("%s");
    return at == std::string::npos ? Text : Text.substr(0, at) + "\u2026" + Text.substr(at + 2);
}

void TlxSkinFileListBox::ShowListing(TListing& Listing) {
    TKeepAlive alive(this);
    FNote.clear();
    Clear();
    FEntries.clear();
    const unsigned word = AttributeWord(FFileType);
    const bool normal = FFileType.Contains(lxftNormal);
    const std::vector<TFoundEntry> found = std::move(Listing.Found);
    {
        const TCursor cursor = Screen ? Screen->Cursor() : crDefault;
        TScopeGuard restore([&] {
            Items()->EndUpdate();
            if (Screen) Screen->SetCursor(cursor);
        });
        Items()->BeginUpdate();
        for (const auto& [name, attr] : found) {
            // Hidden, system and folder entries are found only when asked for.
            if ((attr & (faHidden | faSysFile | faDirectory) & ~word) != 0) continue;
            if (!normal && (attr & word) == 0) continue;
            auto entry = std::make_unique<TEntry>();
            entry->Name = name;
            entry->Folder = (attr & faDirectory) != 0;
            const std::string shown =
                entry->Folder ? "[" + DisplayNameOfBytes(name) + "]" : DisplayNameOfBytes(name);
            Items()->AddObject(shown, entry.get());
            FEntries.push_back(std::move(entry));
            if (Items()->Count() == 100 && Screen) Screen->SetCursor(crHourGlass);
        }
    }
    UpDateScrollBar();
    FileSelectionChanged();
}

std::string TlxSkinFileListBox::ItemName(int Index) const {
    if (Index < 0 || Index >= Items()->Count() || !FNote.empty()) return {};
    auto* entry = static_cast<const TEntry*>(Items()->Objects(Index));
    return entry ? entry->Name : Items()->Get(Index);
}

void TlxSkinFileListBox::ShowSelectionInEdit() {
    if (!FFileEdit) return;
    const int index = ItemIndex();
    FFileEdit->SetText(index >= 0 && index < Items()->Count() ? Items()->Get(index) : FMask);
    FFileEdit->SelectAll();
}

void TlxSkinFileListBox::FileSelectionChanged() {
    TKeepAlive alive(this);
    FLastSel = ItemIndex();
    ShowSelectionInEdit();
    if (FreePending()) return;
    if (OnChange) OnChange(this);
}

void TlxSkinFileListBox::ListBoxClick() {
    TKeepAlive alive(this);
    TlxSkinListBox::ListBoxClick();
    if (FreePending()) return;
    if (ItemIndex() != FLastSel) FileSelectionChanged();
}

std::string TlxSkinFileListBox::SelectedFileName() const {
    if (!FNote.empty()) return {};
    const int index = ItemIndex();
    if (index < 0 || index >= Items()->Count() || !Selected(index)) return {};
    return Items()->Get(index);
}

std::string TlxSkinFileListBox::GetFilePath() {
    if (SelectedFileName().empty()) return {};
    // The raw name: a name that is not UTF-8 is shown otherwise.
    return JoinPath(FDirectory, ItemName(ItemIndex()));
}

void TlxSkinFileListBox::SelectFileName(const std::string& Name) {
    const int current = ItemIndex();
    if (current >= 0 && Selected(current) && ItemName(current) == Name) return;
    int found = -1;
    for (int i = 0; i < Items()->Count() && found < 0; ++i)
        if (ItemName(i) == Name) found = i;
    for (int i = 0; i < Items()->Count() && found < 0; ++i)
        if (SameText(ItemName(i), Name)) found = i;
    SetItemIndex(found);
    FileSelectionChanged();
}

void TlxSkinFileListBox::SetFileDirectory(const std::string& Dir) {
    const std::string dir = NormalizePath(Dir, FDirectory);
    if (dir == FDirectory) return;
    Enter(dir, FMask, "", false);
}

void TlxSkinFileListBox::Enter(const std::string& Folder, const std::string& Mask, const std::string& Select,
                               bool MoveDirList) {
    auto listing = std::make_shared<TListing>();
    listing->Folder = Folder;
    listing->Mask = Mask;
    listing->Select = Select;
    listing->MoveDirList = MoveDirList;
    if (HandleAllocated() && !ComponentState().Contains(csLoading)) {
        Look(listing);
        return;
    }
    // Listed once the box has a window: only whether it can be entered is
    // asked now.
    TKeepAlive alive(this);
    TShellUpdating asking(FAsking);
    FLook.Ask(
        Folder, [listing] { listing->Error = EnterError(listing->Folder); },
        [this, listing](bool Answered) {
            ActOnAnswer(this, FAsking, [&] {
                const int error = Answered ? listing->Error : ETIMEDOUT;
                if (error != 0) throw CannotEnter(listing->Folder, error);
                FDirectory = listing->Folder;
                FMask = listing->Mask;
                if (listing->MoveDirList && FDirList && FDirList->Directory() != FDirectory)
                    FDirList->SetDirectory(FDirectory);
            });
        });
}

void TlxSkinFileListBox::SetDirectory(const std::string& Value) {
    ApplyFilePath(Value);
}

// What typed text names, found on a door thread.
struct TlxSkinFileListBox::TTyped {
    std::string Text, Base, Mask;
    // Set by the job; read on the GUI thread once it ended.
    TEditPath Path;
    bool File = false; // Path names an existing regular file
};

void TlxSkinFileListBox::ApplyFilePath(const std::string& EditText) {
    if (EditText.empty() || EditText == GetFilePath()) return;
    TKeepAlive alive(this);
    TShellUpdating asking(FAsking);
    auto typed = std::make_shared<TTyped>();
    typed->Text = ExpandHome(EditText);
    typed->Base = FDirectory;
    typed->Mask = FMask;
    const bool answered = FLook.Ask(
        NormalizePath(typed->Text, typed->Base),
        [typed] {
            typed->Path = SplitEditPath(typed->Text, typed->Base);
            const std::string& name = typed->Path.FilePart;
            if (!name.empty() && name.find_first_of("*?") == std::string::npos)
                typed->File = IsExistingFile(JoinPath(typed->Path.DirPart, name));
        },
        [this, typed](bool Answered) {
            ActOnAnswer(this, FAsking, [&] { TypedAnswered(*typed, Answered); });
        });
    if (answered || FreePending()) return;
    ShowNote(SkinResourceTextOr(SkinData(), "MSG_LOOKING", TResKey("MSG_LOOKING").DefaultText()));
}

void TlxSkinFileListBox::TypedAnswered(const TTyped& Typed, bool Answered) {
    TKeepAlive alive(this);
    const TEditPath& path = Typed.Path;
    if (!Answered) {
        if (!FAsking) FillFileList();
        if (FreePending()) return;
        throw CannotEnter(NormalizePath(Typed.Text, Typed.Base), ETIMEDOUT);
    }
    // A mask becomes the mask; a file that exists but is not listed by the
    // mask becomes the mask too.
    std::string mask = Typed.Mask;
    std::string select = path.FilePart;
    if (select.find_first_of("*?") != std::string::npos) {
        mask = select;
        select.clear();
    } else if (Typed.File && !MatchesMaskList(select, mask)) {
        mask = select;
    }
    if (path.DirPart != FDirectory || mask != FMask || !FNote.empty()) {
        // The linked directory list follows once the folder is entered.
        Enter(path.DirPart, mask, select, true);
        return;
    }
    if (FDirList && FDirList->Directory() != FDirectory) {
        FDirList->SetDirectory(FDirectory);
        if (FreePending()) return;
    }
    if (select.empty()) return;
    SelectFileName(select);
    // Not listed (it came since): the name becomes the mask.
    if (!FreePending() && ItemIndex() < 0 && Typed.File) Enter(FDirectory, select, select, false);
}

std::string TlxSkinFileListBox::Drive() const {
    return RootOfPath(FDirList ? FDirList->Roots() : SystemDriveRoots(), FDirectory);
}

void TlxSkinFileListBox::SetDrive(const std::string& Value) {
    if (Value.empty() || Value == Drive()) return;
    ApplyFilePath(JoinPath(Value, ""));
}

void TlxSkinFileListBox::SetMask(const std::string& Value) {
    if (Value == FMask) return;
    FMask = Value;
    FillFileList();
}

void TlxSkinFileListBox::SetFileType(TlxFileType Value) {
    if (Value == FFileType) return;
    FFileType = Value;
    FillFileList();
}

void TlxSkinFileListBox::SetFileEdit(TCustomEdit* Value) {
    FFileEdit.Set(Value);
    ShowSelectionInEdit();
}
