#pragma once

#include "platform/vcl/TCustomForm.h"
#include "skin/dialogs/message/MessageDlgTypes.h"

#include <memory>
#include <string>

class TlxLumivex;
class TlxSkinCheckRadioBox;
class TlxSkinScrollBar;
class TlxSkinScrollBox;
class TlxSkinStdLabel;

// X (and Y) below this place a message box in the middle of the screen.
constexpr int MessagePosCentred = -10001;

// The form of one skinned message box, built in code (no description) by
// TlxSkinMessage for one showing: the text label, the type icon, the
// optional check box and the row of buttons.
class TlxMessageForm : public TForm {
public:
    // A dialog-bordered form with key preview and its skinning component
    // (no frame buttons); X < -10000 centres it, otherwise its top-left
    // corner goes to (X, Y) on the screen.
    TlxMessageForm(TComponent* AOwner, int X, int Y);

    // Opens the help file (HelpFile, beside the program when relative) with
    // the desktop's handler once a look at it answers; the box stays open.
    void HelpButtonClick(TObject* Sender);

    TlxLumivex* LVX = nullptr;
    TlxSkinCheckRadioBox* DisplayCheckBox = nullptr;
    TlxSkinStdLabel* Message = nullptr;
    // A text taller than the screen has room for scrolls in this box, with
    // its bar beside it; both nil otherwise.
    TlxSkinScrollBox* MessageScrollBox = nullptr;
    TlxSkinScrollBar* MessageScrollBar = nullptr;
    int HelpContext = 0;
    std::string HelpFile;
    // The kind of box (its icon and the tray's balloon say it).
    TMsgDlgType DlgType = mtCustom;

protected:
    // The window manager's close request gives the cancel button's result,
    // or mrCancel when the box has no cancel button.
    void Dispatch(TMessage& Message) override;
    // The default button has the focus when the box shows.
    void DoShow() override;

private:
    // A look at the help file is under way (shared with its answer).
    std::shared_ptr<bool> FHelpLooking = std::make_shared<bool>(false);
};

// HelpFile resolved beside the program when relative (by text); empty for
// none.
std::string HelpFilePath(const std::string& HelpFile);
// How long a box waits for a look at its help file (building it, or its Help
// button) before it goes on and lets the answer come: the door's slice.
int HelpLookWaitMs();
// For tests that need the answer of a healthy disk however loaded the
// machine.
void SetHelpLookWaitMs(int Ms);
