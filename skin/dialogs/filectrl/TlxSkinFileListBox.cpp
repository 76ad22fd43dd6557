#include "skin/dialogs/filectrl/TlxSkinFileListBox.h"

#include "platform/sys/TFileDoor.h"

#include "platform/base/ScopeGuard.h"
#include "platform/base/SysUtils.h"
#include "platform/vcl/TCustomEdit.h"
#include "platform/vcl/TScreen.h"
#include "skin/dialogs/filectrl/DriveRoots.h"
#include "skin/dialogs/filectrl/FileMasks.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/filectrl/TlxSkinDirectoryListBox.h"
#include "skin/dialogs/filectrl/TlxSkinFilterComboBox.h"
#include "skin/dialogs/message/MessageTexts.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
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

TlxSkinFileListBox::TlxSkinFileListBox(TComponent* AOwner)
    : TlxSkinListBox(AOwner), FSelf(std::make_shared<TlxSkinFileListBox*>(this)) {
    SetWidth(145);
    FDirectory = HomeFolder();
    SetSorted(true);
}

TlxSkinFileListBox::~TlxSkinFileListBox() {
    *FSelf = nullptr;
}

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

// What a listing of the box found, shared by its door job and the box.
struct TlxSkinFileListBox::TListing {
    std::mutex Lock;
    std::condition_variable Ended;
    std::vector<TFoundEntry> Found; // guarded by Lock
    bool Done = false;              // guarded by Lock: the job returned
};

void TlxSkinFileListBox::FillFileList() {
    if (!HandleAllocated() || ComponentState().Contains(csLoading)) return;
    try {
        CheckEnterableDirectory(FDirectory);
    } catch (const EInOutError&) {
        // The folder the list shows stopped answering: the list says so.
        if (IsPathAnswering(FDirectory)) throw;
        ++FGeneration;
        ShowNote(SkinResourceTextOr(SkinData(), "MSG_FOLDERNOTANSWERING",
                                    TResKey("MSG_FOLDERNOTANSWERING").DefaultText()));
        FileSelectionChanged();
        return;
    }
    // A listing still on its way is not wanted any more.
    const uint64_t generation = ++FGeneration;
    auto listing = std::make_shared<TListing>();
    const std::string folder = FDirectory, mask = FMask;
    TFileDoor::Instance().Start(
        folder,
        [listing, folder, mask] {
            std::vector<TFoundEntry> found = ReadEntries(folder, mask);
            std::lock_guard<std::mutex> lock(listing->Lock);
            listing->Found = std::move(found);
            listing->Done = true;
            listing->Ended.notify_all();
        },
        [self = FSelf, generation, listing](bool Answered) {
            if (*self && (*self)->FGeneration == generation) (*self)->ListingEnded(*listing, Answered);
        });
    // The window waits a slice; a folder that takes longer says it is being
    // read, and its entries come when it has been.
    bool done = false;
    {
        std::unique_lock<std::mutex> lock(listing->Lock);
        done = listing->Ended.wait_for(lock, std::chrono::milliseconds(ReadSliceMs),
                                       [&] { return listing->Done; });
    }
    if (done) {
        ++FGeneration;
        FListedAgain = false;
        ShowListing(*listing, true);
        return;
    }
    ShowNote(SkinResourceTextOr(SkinData(), "MSG_READING", TResKey("MSG_READING").DefaultText()));
}

void TlxSkinFileListBox::ListingEnded(TListing& Listing, bool Answered) {
    // Held on a mount one of the folder's links leads onto, the folder's own
    // answering: listed once more, the link then known not to answer.
    TFileDoor& door = TFileDoor::Instance();
    if (!Answered && !FListedAgain && door.Answering(door.MountOf(FDirectory))) {
        FListedAgain = true;
        TKeepAlive alive(this);
        try {
            FillFileList();
            return;
        } catch (const EInOutError&) {
            // The folder itself stopped answering meanwhile: said below.
        }
        if (FreePending()) return;
    }
    FListedAgain = false;
    ShowListing(Listing, Answered);
}

void TlxSkinFileListBox::ShowNote(const std::string& Text) {
    Clear();
    FEntries.clear();
    FNote = Text;
    Items()->AddObject(FillNote(Text), nullptr);
    UpDateScrollBar();
}

std::string TlxSkinFileListBox::FillNote(const std::string& Text) {
    const size_t at = Text.find("%s");
    return at == std::string::npos ? Text : Text.substr(0, at) + "\u2026" + Text.substr(at + 2);
}

void TlxSkinFileListBox::ShowListing(TListing& Listing, bool Answered) {
    TKeepAlive alive(this);
    FNote.clear();
    Clear();
    FEntries.clear();
    if (!Answered) {
        // Nothing is known of the folder: the list says so, not that it is empty.
        ShowNote(SkinResourceTextOr(SkinData(), "MSG_FOLDERNOTANSWERING",
                                    TResKey("MSG_FOLDERNOTANSWERING").DefaultText()));
        FileSelectionChanged();
        return;
    }
    const unsigned word = AttributeWord(FFileType);
    const bool normal = FFileType.Contains(lxftNormal);
    std::vector<TFoundEntry> found;
    {
        std::lock_guard<std::mutex> lock(Listing.Lock);
        found = std::move(Listing.Found);
    }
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
    CheckEnterableDirectory(dir);
    FDirectory = dir;
    FillFileList();
}

void TlxSkinFileListBox::SetDirectory(const std::string& Value) {
    ApplyFilePath(Value);
}

void TlxSkinFileListBox::ApplyFilePath(const std::string& EditText) {
    if (EditText.empty() || EditText == GetFilePath()) return;
    TKeepAlive alive(this);
    const TEditPath path = SplitEditPath(ExpandHome(EditText), FDirectory);
    if (FDirList) {
        FDirList->SetDirectory(path.DirPart);
        if (FreePending()) return;
        // The list may not have passed an unchanged folder on.
        SetFileDirectory(path.DirPart);
    } else {
        SetFileDirectory(path.DirPart);
    }
    if (FreePending() || path.FilePart.empty()) return;
    if (path.FilePart.find_first_of("*?") != std::string::npos) {
        SetMask(path.FilePart);
        return;
    }
    SelectFileName(path.FilePart);
    if (FreePending()) return;
    if (ItemIndex() < 0 && IsExistingFile(JoinPath(FDirectory, path.FilePart))) {
        SetMask(path.FilePart);
        SelectFileName(path.FilePart);
    }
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
