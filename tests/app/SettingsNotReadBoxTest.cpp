// option.ini that another program holds a lease on and does not let go: a
// change cannot read the file, so it is not written, the file stays exactly
// as it was, and the user is told in a box and in the log.

#include "skin/controls/TlxSkinCustomComboBox.h"
#include "skin/controls/TlxSkinCustomListView.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/dialogs/message/TlxMessageForm.h"
#include "tests/app/TForm1Fixture.h"
#include "tests/support/WithoutBreaks.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

TEST_F(TForm1Fixture, ASettingsFileThatCannotBeReadIsLeftAsItIsAndSaidSo) {
    const std::string ini = Folder.Path() + "option.ini";
    const auto readFile = [](const std::string& AName) {
        std::ifstream in(AName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = readFile(ini);
    // The holder is told (SIGIO) and holds on.
    std::signal(SIGIO, [](int) {});
    const int lease = ::open(ini.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lease, 0);
    ASSERT_EQ(::fcntl(lease, F_SETLEASE, F_WRLCK), 0);
    std::vector<std::string> boxes;
    WhenModalShows([&](TCustomForm* box) {
        if (auto* message = dynamic_cast<TlxMessageForm*>(box)) boxes.push_back(message->Message->Caption());
        Session.Key(VK_RETURN);
    });
    Form->lxSkinComboBox7->SetItemIndex(3);
    Session.RunUntil([&] { return !boxes.empty(); });
    Application->OnIdle = nullptr;
    // Let go before looking: a look would wait for the lease's end.
    ::close(lease);
    std::signal(SIGIO, SIG_DFL);
    EXPECT_EQ(Form->Settings().Options().ThreadCount, 4) << "the change holds for the run";
    ASSERT_EQ(boxes.size(), 1u);
    const std::string said = "设置文件 " + ini +
                             " 无法读取：资源暂时不可用，文件未作任何改动；"
                             "本次运行使用上次读取的设置，更改的设置不会保存";
    EXPECT_EQ(WithoutBreaks(boxes[0]), WithoutBreaks(said));
    const auto& log = Form->Controller().Log().Lines();
    EXPECT_NE(std::find(log.begin(), log.end(), said), log.end());
    EXPECT_EQ(readFile(ini), before);
}
