#include "skin/dialogs/shell/ShellTexts.h"

#include "platform/sys/TFileDoor.h"
#include "skin/dialogs/message/MessageTexts.h"
#include "skin/dialogs/shell/ShellFileOps.h"
#include "skin/dialogs/shell/ShellTrash.h"
#include "skin/dialogs/shell/ShellViewContext.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <cerrno>
#include <cstring>

namespace {

struct TSystemReason {
    int Errno;
    TResKey Key;
};

// The one list of the system's reasons the views tell in the table's words.
constexpr TSystemReason SystemReasons[] = {
    {EEXIST, "MSG_ERR_EXISTS"},
    {ENOTEMPTY, "MSG_ERR_EXISTS"},
    {EISDIR, "MSG_ERR_EXISTS"},  // a folder where a file should go
    {ENOTDIR, "MSG_ERR_EXISTS"}, // a file where a folder should be
    {ENOENT, "MSG_ERR_NOTFOUND"},
    {EACCES, "MSG_ERR_ACCESS"},
    {EPERM, "MSG_ERR_ACCESS"},
    {EROFS, "MSG_ERR_READONLY"},
    {ENOSPC, "MSG_ERR_NOSPACE"},
    {EDQUOT, "MSG_ERR_NOSPACE"},
    {EINVAL, "MSG_ERR_BADNAME"},
    {EILSEQ, "MSG_ERR_BADNAME"},
    {ENAMETOOLONG, "MSG_ERR_NAMETOOLONG"},
    {EBUSY, "MSG_ERR_BUSY"},
    {ETXTBSY, "MSG_ERR_BUSY"},
    {EAGAIN, "MSG_ERR_BUSY"},
    {EIO, "MSG_ERR_IO"},
    {EREMOTEIO, "MSG_ERR_IO"},
    {EUCLEAN, "MSG_ERR_IO"}, // a file system that needs checking
    // A network or removable disk gone while in use.
    {ENOTCONN, "MSG_ERR_DISCONNECTED"},
    {ESTALE, "MSG_ERR_DISCONNECTED"},
    {ENODEV, "MSG_ERR_DISCONNECTED"},
    {ENXIO, "MSG_ERR_DISCONNECTED"},
    {ENOMEDIUM, "MSG_ERR_DISCONNECTED"},
    {ECONNRESET, "MSG_ERR_DISCONNECTED"},
    {ECONNABORTED, "MSG_ERR_DISCONNECTED"},
    {EPIPE, "MSG_ERR_DISCONNECTED"},
    {ESHUTDOWN, "MSG_ERR_DISCONNECTED"},
    {ETIMEDOUT, "MSG_ERR_TIMEDOUT"},
    {EHOSTDOWN, "MSG_ERR_UNREACHABLE"},
    {EHOSTUNREACH, "MSG_ERR_UNREACHABLE"},
    {ENETDOWN, "MSG_ERR_UNREACHABLE"},
    {ENETUNREACH, "MSG_ERR_UNREACHABLE"},
    {ECONNREFUSED, "MSG_ERR_UNREACHABLE"},
    {EMFILE, "MSG_ERR_TOOMANYFILES"},
    {ENFILE, "MSG_ERR_TOOMANYFILES"},
    {ELOOP, "MSG_ERR_LINKLOOP"},
    {ENOSYS, "MSG_ERR_NOTSUPPORTED"},
    {EOPNOTSUPP, "MSG_ERR_NOTSUPPORTED"},
    {ENOTTY, "MSG_ERR_NOTSUPPORTED"},
    {EXDEV, "MSG_ERR_CROSSDEVICE"},
    {ENOMEM, "MSG_ERR_NOMEMORY"},
    {ENOBUFS, "MSG_ERR_NOMEMORY"},
    {EFBIG, "MSG_ERR_TOOLARGE"},
    {EOVERFLOW, "MSG_ERR_TOOLARGE"},
};

// The highest errno value whose text is told as the system's.
constexpr int LastErrno = 200;

// Whether Text is the system's for an errno value, known to the C library or
// not ("Unknown error 531").
bool IsSystemText(const std::string& Text) {
    if (Text.starts_with("Unknown error ")) return true;
    for (int e = 1; e <= LastErrno; ++e)
        if (const char* known = strerrordesc_np(e); known && Text == known) return true;
    return false;
}

} // namespace

std::string ShellText(TlxSkinData* Skin, TResKey Key) {
    return SkinResourceTextOr(Skin, Key, Key.DefaultText());
}

std::string ShellCaption(const TShellItem& Item, TlxSkinData* Skin) {
    std::string caption =
        Item.NameKey ? SkinResourceTextOr(Skin, Item.NameKey, Item.DisplayName) : Item.DisplayName;
    if (Item.IsVirtual()) return caption;
    // A mount point, or a link onto a mount, that does not answer.
    const bool silent =
        IsSilentMountPoint(Item.Path) || Item.LinkUnreached() ||
        (Item.Stat.IsLink && !Item.LeadsTo.empty() && !TFileDoor::Instance().Answering(Item.LeadsTo));
    if (!silent) return caption;
    return FillShellText(ShellText(Skin, "MSG_NOTANSWERING"), {caption});
}

std::string FillShellText(std::string Text, std::initializer_list<std::string_view> Values) {
    size_t at = 0;
    for (std::string_view value : Values) {
        at = Text.find("%s", at);
        if (at == std::string::npos) break;
        Text.replace(at, 2, value);
        at += value.size();
    }
    return Text;
}

std::string SystemReasonText(TlxSkinData* Skin, const std::string& SystemText) {
    for (const TSystemReason& reason : SystemReasons)
        if (SystemText == strerrordesc_np(reason.Errno))
            return FillShellText(ShellText(Skin, reason.Key), {SystemText});
    if (IsSystemText(SystemText)) return FillShellText(ShellText(Skin, "MSG_ERR_SYSTEM"), {SystemText});
    return SystemText;
}

std::string TrashFailureReason(TlxSkinData* Skin, const TTrashResult& Result) {
    if (Result.TrashIsLink) return FillShellText(ShellText(Skin, "MSG_ERR_TRASHLINK"), {Result.Error});
    return SystemReasonText(Skin, Result.Error);
}

std::string ShellErrorText(const EInvalidPath& Error, TlxSkinData* Skin) {
    if (const auto* refused = dynamic_cast<const EShellFileError*>(&Error))
        return FillShellText(ShellText(Skin, refused->Key),
                             {refused->Name, SystemReasonText(Skin, refused->Reason)});
    return Error.Message();
}
