// The conversion road over the media engine's own conversion component.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/conversion/TConversionController.h"
#include "app/conversion/TZorvexionConverter.h"
#include "media/TFFmpegLoader.h"
#include "media/task/TZorvexion.h"
#include "tests/app/conversion/ScriptedConverter.h"
#include "tests/support/FixturePath.h"
#include "tests/support/TTempFolder.h"

namespace {

// How many descriptors of this process have the file open.
int OpenDescriptors(const std::string& AFileName) {
    const std::filesystem::path target = std::filesystem::canonical(AFileName);
    int count = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const auto linked = std::filesystem::read_symlink(entry.path(), ec);
        if (!ec && linked == target) ++count;
    }
    return count;
}

} // namespace

TEST(ZorvexionRoad, AClipIsAddedConvertedAndReportedOnTheGuiThread) {
    TTempFolder folder;
    TZorvexion zorvex;
    TZorvexionConverter converter(zorvex);
    TZorvexionProber prober;
    TRecordingDialogs dialogs;
    TRecordingDesktop desktop;
    TConversionController controller(converter, prober, dialogs, desktop);
    controller.SetLibraryFolder(FFLoader.LibraryPath());
    controller.SetOutputFolder(folder.Path());
    controller.Initialize();
    controller.lxSkinImagesMenu1Change(5); // "AVI视频"

    const std::string clip = FixturePath("clip.mkv");
    dialogs.File = clip;
    controller.btnAddClick();
    ASSERT_EQ(controller.Files().Count(), 1) << controller.StatusText();
    EXPECT_NE(controller.Files().Text(0, fcDuration), "N/A");
    EXPECT_EQ(controller.Files().Text(0, fcOutputFile), "clip.avi");
    // A waiting row holds no task: nothing keeps its file open and no
    // encoder is made until the run; the log still describes the file.
    EXPECT_EQ(zorvex.TasksCount(), 0);
    EXPECT_EQ(OpenDescriptors(clip), 0);
    bool described = false;
    for (const std::string& line : controller.Log().Lines())
        described |= line.rfind("File Name: ", 0) == 0 && line.find("clip.mkv") != std::string::npos;
    EXPECT_TRUE(described);

    // An unreadable file is refused with the prober's reason.
    const std::string junk = folder.Write("junk.avi", "not a media file");
    dialogs.File = junk;
    controller.btnAddClick();
    EXPECT_EQ(controller.Files().Count(), 1);
    EXPECT_NE(controller.StatusText().find("junk.avi"), std::string::npos);

    ASSERT_TRUE(controller.btnStartClick()) << controller.StatusText();
    EXPECT_EQ(zorvex.TasksCount(), 1);
    ASSERT_TRUE(WaitServingFor([&] { return controller.State() == TRunState::Finished; }, 120000));
    EXPECT_EQ(controller.Files().Text(0, fcProgress), "100%");
    EXPECT_TRUE(dialogs.Failures.empty());
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "clip.avi"));
    EXPECT_EQ(controller.StatusText().rfind("所有视频转换完成！", 0), 0u);
}
