/*
 * Tests the about box. The fixture swaps the shell opener for one that only records each target,
 * creates the form, and on teardown frees the form and puts the earlier opener back. One test
 * checks the captions and a golden picture, that clicking the two link labels hands their targets
 * to the opener in click order, and that the button hides the form. The other checks that Escape
 * hides it too.
 */
#include "app/startup/TForm2.h"

#include "platform/sys/Shell.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinLinkLabel.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "tests/app/startup/StartupFixture.h"
#include "tests/support/pictures/GoldenPicture.h"

#include <vector>

namespace {

class TForm2Test : public StartupFixture {
protected:
    TForm2Test() {
        // The earlier opener is kept so the destructor can restore it. Returning true without
        // opening anything lets the tests check targets through Opened alone.
        FPreviousOpener = SetShellOpener([this](const std::string& target) {
            Opened.push_back(target);
            return true;
        });
    }
    ~TForm2Test() override {
        Form->Free();
        SetShellOpener(FPreviousOpener);
    }

    void ClickOn(TControl* control) {
        // Clicks the control's centre, converted to screen coordinates.
        Session.Click(control->ClientToScreen({control->Width() / 2, control->Height() / 2}));
    }

    // Made with no owner, so the destructor must free it itself.
    TForm2* Form = TCustomForm::Create<TForm2>(nullptr);
    std::vector<std::string> Opened;

private:
    TShellOpener FPreviousOpener;
};

} // namespace

TEST_F(TForm2Test, ShowsTheProductAndVersionAndOpensBothLinksThroughTheShell) {
    Form->Show();
    Session.Pump();
    EXPECT_EQ(Form->Caption(), "关于软件");
    EXPECT_EQ(Form->lblProduct->Caption(), "DuvavudeZaruvove");
    EXPECT_EQ(Form->lblVersion->Caption(), "Ver:1.0.0");
    EXPECT_TRUE(MatchesGolden(Session.WindowShot(Form->Handle()), "app/startup/TForm2/about"));

    ClickOn(Form->lxSkinLinkLabel1);
    ClickOn(Form->lxSkinLinkLabel2);
    Session.Pump();
    EXPECT_EQ(Opened, (std::vector<std::string>{"https://www.example.com/", "mailto:support@example.com"}));

    ClickOn(Form->lxSkinButton1);
    Session.Pump();
    EXPECT_FALSE(Form->Visible()) << "确定 closes the box";
}

TEST_F(TForm2Test, EscapeClosesTheBoxAsItsButtonDoes) {
    Form->Show();
    Session.Pump();
    Session.Key(VK_ESCAPE);
    Session.Pump();
    EXPECT_FALSE(Form->Visible());
}
