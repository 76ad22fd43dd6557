// The files the open dialogs chose are taken as the dialogs found them: the
// window does not look at them again on their mount, which may have stopped
// answering since. The mount is a folder given as a FUSE volume whose calls
// are held at the door's gate from the moment the dialog closed.

#include "app/TSkinConversionDialogs.h"

#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "platform/win/WinConst.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/dialogs/open/TlxOpenDlgForm.h"
#include "skin/dialogs/open/TlxSkinOpenDialog.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "tests/skin/dialogs/open/DialogScript.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"
#include "tests/support/THeldMountGate.h"

#include <memory>

namespace {

class TSkinConversionDialogsTest : public TShellHeldMountTest {
protected:
    void SetUp() override {
        TShellHeldMountTest::SetUp();
        WriteFile("held/clip.mp4");
    }
};

} // namespace

TEST_F(TSkinConversionDialogsTest, AFileAnOpenDialogChoseIsNotLookedAtAgainOnItsMount) {
    using TChoose = std::function<std::vector<std::string>(TSkinConversionDialogs&)>;
    const std::pair<const char*, TChoose> ways[] = {
        {"one file",
         [](TSkinConversionDialogs& D) {
             const auto file = D.OpenFile();
             return file ? std::vector<std::string>{*file} : std::vector<std::string>{};
         }},
        {"several files",
         [](TSkinConversionDialogs& D) { return D.OpenFiles().value_or(std::vector<std::string>{}); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        const TChoose& choose = way.second;
        auto* one = new TlxSkinOpenDialog(Form);
        auto* several = new TlxSkinOpenDialog(Form);
        std::unique_ptr<THeldMountGate> gate;
        for (TlxSkinOpenDialog* d : {one, several}) {
            d->SetInitialDir(Mount);
            d->OnClose = [&](TObject*) { gate = std::make_unique<THeldMountGate>(Mount); };
        }
        TSkinConversionDialogs dialogs(Form);
        dialogs.Attach(one, several, nullptr, nullptr);
        bool answering = false;
        const std::vector<std::string> chosen = RunDialog<std::vector<std::string>>(
            Session,
            [&] {
                std::vector<std::string> files = choose(dialogs);
                answering = TFileDoor::Instance().Answering(Mount);
                return files;
            },
            {OnForm<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
                f->FileNameEdit->SetText("clip.mp4");
                f->FileNameEdit->SetFocus();
                Session.Key(VK_RETURN);
            })},
            Form);
        gate.reset();
        EXPECT_TRUE(answering) << "the window waited until the door judged the mount";
        EXPECT_EQ(chosen, std::vector<std::string>{Mount + "/clip.mp4"});
        one->Free();
        several->Free();
    }
}
