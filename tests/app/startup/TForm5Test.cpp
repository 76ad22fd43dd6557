/*
 * Tests the options form against a settings object the fixture installs in place of the program's.
 * Teardown puts that object back, along with the settings file's window wait. A form is made only
 * when a test calls Create(), so a test can write option.ini first. Helpers read the file back and
 * gather the ten radio buttons as flags in group order. The tests cover first-start defaults,
 * reading and mending stored values, the exclusivity of each group, OK against Cancel, and changes
 * made through the settings object after creation.
 */
#include "app/startup/TForm5.h"

#include "app/settings/ProgramSettings.h"
#include "app/settings/TSettingsFile.h"
#include "platform/sys/TFileDoor.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCheckRadioBox.h"
#include "skin/controls/TlxSkinCustomComboBox.h"
#include "tests/app/startup/StartupFixture.h"
#include "tests/support/pictures/GoldenPicture.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace {

class TForm5Test : public StartupFixture {
protected:
    // The tests look at the file right after the form writes it: on this
    // disk the window waits for each write to end.
    TForm5Test() : FPrevious(SetProgramSettings(&Settings)) {
        // The destructor sets the wait back to SliceMs, so no test leaves the longer wait behind.
        TSettingsFile::SetWindowWaitMs(TFileDoor::AnswerMs);
    }
    ~TForm5Test() override {
        // Form stays null when a test never calls Create().
        if (Form) Form->Free();
        SetProgramSettings(FPrevious);
        TSettingsFile::SetWindowWaitMs(TFileDoor::SliceMs);
    }

    TForm5* Create() {
        Form = TCustomForm::Create<TForm5>(nullptr);
        return Form;
    }
    void ShowForm() {
        Form->Show();
        Session.Pump();
    }
    void ClickOn(TControl* control) {
        // Clicks 8 pixels in from the left edge at mid-height, then pumps so the click has taken
        // effect before the next check.
        Session.Click(control->ClientToScreen({8, control->Height() / 2}));
        Session.Pump();
    }
    std::string IniText() const {
        // Binary mode keeps "\r\n" line ends as written, which IniHas depends on.
        std::ifstream in(IniName, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Whether the file holds the line (ended as the file ends its lines).
    bool IniHas(const std::string& line) const {
        const std::string text = IniText();
        // Requiring a line end right after the text stops prefixes from matching. For example,
        // "Thread_Count=1" matches "Thread_Count=1\r\n" but not "Thread_Count=15\r\n".
        return text.find(line + "\r\n") != std::string::npos || text.find(line + "\n") != std::string::npos;
    }

    // The checked buttons of every group, as one row of flags.
    std::vector<bool> Checks() const {
        std::vector<bool> flags;
        for (TlxSkinCheckRadioBox* b : Radios())
            flags.push_back(b->Checked());
        return flags;
    }
    std::vector<TlxSkinCheckRadioBox*> Radios() const {
        // Listed by group rather than by number. Boxes 7 and 8 are left out, since the tests check
        // them on their own.
        return {Form->lxSkinCheckRadioBox1, Form->lxSkinCheckRadioBox2,  Form->lxSkinCheckRadioBox4,
                Form->lxSkinCheckRadioBox5, Form->lxSkinCheckRadioBox3,  Form->lxSkinCheckRadioBox6,
                Form->lxSkinCheckRadioBox9, Form->lxSkinCheckRadioBox10, Form->lxSkinCheckRadioBox11,
                Form->lxSkinCheckRadioBox12};
    }

    TForm5* Form = nullptr;

private:
    // The settings in effect before the fixture, put back by the destructor.
    TSettings* FPrevious;
};

// Groups in Radios() order: after done 0-3, overwrite 4-5, priority 6-9.
const std::vector<bool> Defaults = {true, false, false, false, false, true, false, false, false, true};

} // namespace

TEST_F(TForm5Test, AFirstStartWritesTheDefaultsAndShowsThem) {
    Create();
    EXPECT_EQ(Form->Caption(), "选项");
    EXPECT_EQ(Checks(), Defaults);
    EXPECT_FALSE(Form->lxSkinCheckRadioBox8->Checked());
    // Index 0 stands for a thread count of 1. Index i shows count i + 1, so index 6 later gives
    // Thread_Count=7.
    EXPECT_EQ(Form->lxSkinComboBox2->ItemIndex(), 0);
    EXPECT_EQ(Form->lxSkinComboBox2->Items()->Count(), 19);
    EXPECT_FALSE(Form->lxSkinCheckRadioBox7->Visible());
    EXPECT_TRUE(Form->lxSkinCheckRadioBox7->Checked());
    for (const char* line : {"[Options]", "Thread_Count=1", "After_Done=0", "Show_Preview=0",
                             "Thread_Priority=3", "Overwrite_File=1"})
        EXPECT_TRUE(IniHas(line)) << line << "\n" << IniText();
    ShowForm();
    EXPECT_TRUE(MatchesGolden(Session.WindowShot(Form->Handle()), "app/startup/TForm5/options"));
}

TEST_F(TForm5Test, OpeningShowsTheStoredOptionsAndMendsUnusableOnes) {
    Folder.Write("option.ini", "[Options]\nThread_Count=5\nAfter_Done=2\nShow_Preview=1\nThread_Priority=9\n"
                               "Overwrite_File=0\n");
    Create();
    ShowForm();
    EXPECT_EQ(Checks(),
              (std::vector<bool>{false, false, true, false, true, false, false, false, false, true}));
    EXPECT_TRUE(Form->lxSkinCheckRadioBox8->Checked());
    EXPECT_EQ(Form->lxSkinComboBox2->Text(), "5");
    // The mended priority is also written back to the file.
    EXPECT_TRUE(IniHas("Thread_Priority=3")) << IniText();
    EXPECT_TRUE(Settings.Options().ShowPreview) << "the stored preview reaches the program at creation";
}

TEST_F(TForm5Test, EachRadioGroupIsExclusive) {
    Create();
    ShowForm();
    const std::vector<TlxSkinCheckRadioBox*> radios = Radios();
    // Each group as its first position in Radios() and its size.
    const struct { int First, Count; } groups[] = {{0, 4}, {4, 2}, {6, 4}};
    for (const auto& group : groups)
        for (int i = group.First; i < group.First + group.Count; ++i) {
            // Starts from the current flags, so any change to another group also fails the check.
            std::vector<bool> expected = Checks();
            for (int k = group.First; k < group.First + group.Count; ++k)
                expected[k] = k == i;
            ClickOn(radios[i]);
            EXPECT_EQ(Checks(), expected) << radios[i]->Caption();
        }
}

TEST_F(TForm5Test, OkWritesTheOptionsAndCancelWritesNothing) {
    Create();
    ShowForm();
    // Snapshots of the file and the options, compared after Cancel.
    const std::string stored = IniText();
    const TConversionOptions before = Settings.Options();
    auto change = [&] {
        ClickOn(Form->lxSkinCheckRadioBox2);
        ClickOn(Form->lxSkinCheckRadioBox3);
        ClickOn(Form->lxSkinCheckRadioBox9);
        ClickOn(Form->lxSkinCheckRadioBox8);
        Form->lxSkinComboBox2->SetItemIndex(6);
    };

    change();
    ClickOn(Form->lxSkinButton1); // 取消
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(IniText(), stored);
    EXPECT_EQ(Settings.Options(), before);
    ShowForm();
    // Showing the form again reloads the stored values and drops the clicks Cancel discarded.
    EXPECT_EQ(Checks(), Defaults) << "opened again, the form shows what is stored";
    EXPECT_FALSE(Form->lxSkinCheckRadioBox8->Checked());

    change();
    ClickOn(Form->lxSkinButton6); // 确定
    EXPECT_FALSE(Form->Visible());
    for (const char* line :
         {"Thread_Count=7", "After_Done=1", "Show_Preview=1", "Thread_Priority=0", "Overwrite_File=0"})
        EXPECT_TRUE(IniHas(line)) << line << "\n" << IniText();
    // The same values the file now holds: combo index 6 gives 7 threads, box 2 gives After_Done=1
    // and box 9 gives priority 0.
    EXPECT_EQ(Settings.Options(), (TConversionOptions{7, 1, true, 0, 0}));
}

// The main window's conversion-settings page changes the same options; the
// form shows them when it opens next.
TEST_F(TForm5Test, ShowsWhatTheMainWindowChanged) {
    Create();
    // These changes come after creation, so only showing the form can bring them into its
    // controls.
    ASSERT_TRUE(Settings.SetThreadCount(4));
    ASSERT_TRUE(Settings.SetShowPreview(true));
    ShowForm();
    EXPECT_EQ(Form->lxSkinComboBox2->Text(), "4");
    EXPECT_TRUE(Form->lxSkinCheckRadioBox8->Checked());
}
