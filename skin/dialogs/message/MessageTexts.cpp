/*
 * Maps message-box buttons and dialog types to display names, resource keys, default captions and
 * modal results, in parallel arrays indexed by the button or type value. The lookup functions take
 * a caption from the skin's resource strings and fall back to the built-in English text.
 */
#include "skin/dialogs/message/MessageTexts.h"

#include "skin/engine/ResourceStrData.h"
#include "skin/engine/SkinData.h"

const std::array<const char*, MsgDlgBtnCount> MessageButtonNames = {
    "Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help", "Close"};

const std::array<TResKey, MsgDlgBtnCount> MessageButtonKeys = {
    "MSG_BTN_YES",    "MSG_BTN_NO",  "MSG_BTN_OK",      "MSG_BTN_CANCEL",   "MSG_BTN_ABORT", "MSG_BTN_RETRY",
    "MSG_BTN_IGNORE", "MSG_BTN_ALL", "MSG_BTN_NOTOALL", "MSG_BTN_YESTOALL", "MSG_BTN_HELP",  "MSG_BTN_CLOSE"};

const std::array<const char*, MsgDlgBtnCount> MessageButtonCaptions = {
    "&Yes",    "&No",  "OK",       "Cancel",    "&Abort", "&Retry",
    "&Ignore", "&All", "N&oToAll", "&YesToAll", "&Help",  "Close"};

// Help has no modal result of its own and maps to mrNone.
const std::array<TModalResult, MsgDlgBtnCount> MessageButtonResults = {
    mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone, mrClose};

// The mtCustom slot has a null key and an empty caption; GetMessageDialogCaption returns before
// reading it.
const std::array<TResKey, mtCustom + 1> MessageDialogKeys = {
    "MSG_CAP_WARNING", "MSG_CAP_ERROR", "MSG_CAP_INFORMATION", "MSG_CAP_CONFIRM", nullptr};

const std::array<const char*, mtCustom + 1> MessageDialogCaptions = {"Warning", "Error", "Information",
                                                                     "Confirm", ""};

const char* const ShowFlagCaption = "Do not display this message again";
const TResKey ShowFlagKey = "MSG_CAP_SHOWFLAG";

std::string SkinResourceText(TlxSkinData* SkinData, TResKey Key, const std::string& Default) {
    // Once a table exists its text is returned even for a key it lacks; Default is used only
    // without a table.
    if (SkinData && SkinData->ResourceStrData()) return SkinData->ResourceStrData()->GetResStr(Key.Name());
    return Default;
}

std::string SkinResourceTextOr(TlxSkinData* SkinData, TResKey Key, const std::string& Default) {
    const TlxResourceStrData* table = SkinData ? SkinData->ResourceStrData() : nullptr;
    // The key's presence is checked first, so a missing key falls back to Default.
    if (table && table->ResStrings().IndexOfName(Key.Name()) >= 0) return table->GetResStr(Key.Name());
    return Default;
}

std::string GetMessageButtonCaption(TMsgDlgBtn Button, TlxSkinData* SkinData) {
    // Button indexes the arrays directly and must be below MsgDlgBtnCount.
    return SkinResourceText(SkinData, MessageButtonKeys[Button], MessageButtonCaptions[Button]);
}

std::string GetMessageDialogCaption(TMsgDlgType Type, TlxSkinData* SkinData) {
    if (Type == mtCustom) return {};
    return SkinResourceText(SkinData, MessageDialogKeys[Type], MessageDialogCaptions[Type]);
}
