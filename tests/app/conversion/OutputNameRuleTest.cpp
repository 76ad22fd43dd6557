// The one rule for output names, at each of the five moments a row's name is
// formed or checked: a numbered name never lands on anything on disk nor on
// another row's name, and "直接覆盖" replaces only the row's own name.

#include "tests/app/conversion/ControllerFixture.h"

namespace fs = std::filesystem;

namespace {

// What sits at a name before the row gets it.
enum class TAt { Nothing, Row, File, Link, Folder };
enum class TMoment { Add, ProfileChange, FolderChange, Rename, Start, Commit };

const char* MomentName(TMoment AMoment) {
    constexpr const char* names[] = {"add", "profile change", "folder change", "rename", "start", "commit"};
    return names[static_cast<int>(AMoment)];
}

} // namespace

class OutputNameRule : public ControllerFixture {
protected:
    // Puts AAt at out/AName: a user's file, a link to one, a folder; a row
    // holding the name is another input of that stem added with an AVI profile.
    void Place(TAt AAt, const std::string& AName) {
        const fs::path at = Dir / "out" / AName;
        switch (AAt) {
        case TAt::Nothing:
        case TAt::Row:
            break;
        case TAt::File:
            std::ofstream(at) << "the user's";
            break;
        case TAt::Link:
            std::ofstream(Dir / "target") << "the user's";
            fs::create_symlink(Dir / "target", at);
            break;
        case TAt::Folder:
            fs::create_directory(at);
            break;
        }
    }
    void AddHolder(TAt AAt, const std::string& AStem) {
        if (AAt != TAt::Row) return;
        Choose(AviEntry);
        AddFile(Make("holders-of-" + AStem + "/" + AStem + ".mkv"));
    }
    // The category for the next add, no row changed by it.
    void Choose(int AEntry) {
        Controller.lvFilesSelectItem(-1);
        Controller.lxSkinImagesMenu1Change(AEntry);
    }
    // What AName in out holds now, for the check that nothing was replaced.
    std::string Look(const std::string& AName) {
        const fs::path at = Dir / "out" / AName;
        if (fs::is_symlink(at)) return "link";
        if (fs::is_directory(at)) return "folder";
        std::ifstream in(at);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int RowOf(const std::string& AInput) {
        for (int i = 0; i < Controller.Files().Count(); ++i)
            if (Cell(i, fcInputFile) == AInput) return i;
        return -1;
    }
};

TEST_F(OutputNameRule, EveryMomentGivesTheSameName) {
    struct Case {
        bool Overwrite;
        TAt AtOwn; // at a.avi, the row's own name
        TAt AtOne; // at a_1.avi
        const char* Expected;
    } cases[] = {
        {true, TAt::Row, TAt::File, "a_2.avi"},      {true, TAt::Row, TAt::Link, "a_2.avi"},
        {true, TAt::Row, TAt::Folder, "a_2.avi"},    {true, TAt::Link, TAt::File, "a_2.avi"},
        {true, TAt::Folder, TAt::File, "a_2.avi"},   {true, TAt::File, TAt::Nothing, "a.avi"},
        {true, TAt::File, TAt::Row, "a.avi"},        {true, TAt::Nothing, TAt::Row, "a.avi"},
        {false, TAt::File, TAt::Nothing, "a_1.avi"}, {false, TAt::File, TAt::File, "a_2.avi"},
        {false, TAt::Link, TAt::Row, "a_2.avi"},     {false, TAt::Row, TAt::Row, "a_2.avi"},
        {false, TAt::Folder, TAt::Link, "a_2.avi"},
    };
    for (TMoment moment : {TMoment::Add, TMoment::ProfileChange, TMoment::FolderChange, TMoment::Rename,
                           TMoment::Start, TMoment::Commit}) {
        for (const Case& c : cases) {
            // A row cannot hold the own name once the row has it: the
            // start and the commit check a name the row already shows.
            const bool late = moment == TMoment::Start || moment == TMoment::Commit;
            if (late && c.AtOwn == TAt::Row) continue;
            SCOPED_TRACE(std::string(MomentName(moment)) + (c.Overwrite ? ", overwrite" : ", rename") +
                         ", own " + std::to_string(static_cast<int>(c.AtOwn)) + ", _1 " +
                         std::to_string(static_cast<int>(c.AtOne)));
            fs::remove_all(Dir / "out");
            fs::remove_all(Dir / "other");
            fs::remove_all(Dir / "in");
            fs::remove(Dir / "target");
            fs::create_directories(Dir / "out");
            fs::create_directories(Dir / "other");
            Controller.SetOutputFolder((Dir / "out").string());
            Controller.lxSkinComboBox6Change(c.Overwrite ? 0 : 1);
            const std::string input = Make("a.mp4");
            auto placeAll = [&] {
                Place(c.AtOwn, "a.avi");
                Place(c.AtOne, "a_1.avi");
            };

            if (!late) {
                if (moment != TMoment::FolderChange) placeAll();
                if (moment == TMoment::FolderChange) Controller.SetOutputFolder((Dir / "other").string());
                AddHolder(c.AtOwn, "a");
                AddHolder(c.AtOne, "a_1");
                Choose(moment == TMoment::ProfileChange ? Mp4Entry : AviEntry);
                AddFile(moment == TMoment::Rename ? Make("s.mp4") : input);
                const int row = Controller.Files().Count() - 1;
                Controller.lvFilesSelectItem(row);
                if (moment == TMoment::ProfileChange) Controller.lxSkinImagesMenu1Change(AviEntry);
                if (moment == TMoment::FolderChange) {
                    placeAll();
                    Controller.SetOutputFolder((Dir / "out").string());
                }
                if (moment == TMoment::Rename) {
                    ASSERT_TRUE(Controller.BeginRename());
                    ASSERT_TRUE(Controller.edtExit("a"));
                }
                EXPECT_EQ(Cell(row, fcOutputFile), c.Expected);
            } else {
                Choose(AviEntry);
                AddFile(input);
                AddHolder(c.AtOne, "a_1");
                ASSERT_EQ(Cell(RowOf(input), fcOutputFile), "a.avi");
                if (moment == TMoment::Start) placeAll();
                ASSERT_TRUE(Controller.btnStartClick());
                const int row = RowOf(input);
                if (moment == TMoment::Start) {
                    EXPECT_EQ(Cell(row, fcOutputFile), c.Expected);
                }
                if (moment == TMoment::Commit) placeAll();
                for (int task = 0; task < Controller.Files().Count(); ++task) {
                    TProgressInfo progress;
                    progress.TaskIndex = task;
                    progress.CurrentDuration = progress.TotalDuration = 600'000'000;
                    Converter.RaiseProgress(progress);
                    Converter.RaiseFromWorker(TerminateReport(task, task == row));
                }
                Converter.RaiseFromWorker(TerminateReport(-1, false));
                Serve();
                EXPECT_EQ(Cell(row, fcProgress), "100%");
                EXPECT_EQ(Cell(row, fcOutputFile), c.Expected);
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Dir / "out" / c.Expected)));
                EXPECT_EQ(Look(c.Expected), "x") << "the row's own output";
            }
            // Nothing the user had under a numbered name was touched.
            const std::map<TAt, std::string> kept = {
                {TAt::File, "the user's"}, {TAt::Link, "link"}, {TAt::Folder, "folder"}};
            if (kept.count(c.AtOne)) {
                EXPECT_EQ(Look("a_1.avi"), kept.at(c.AtOne));
            }
            if (c.AtOwn != TAt::File && kept.count(c.AtOwn)) {
                EXPECT_EQ(Look("a.avi"), kept.at(c.AtOwn));
            }
            Controller.btnClearClick();
        }
    }
}

// The output folder may be the inputs' own folder by another path (a linked
// folder, a second mount): "直接覆盖" replaces files there, never an input.
TEST_F(OutputNameRule, NoOutputReplacesAnInputReachedByAnotherPath) {
    fs::create_directory_symlink(Dir / "in", Dir / "link");
    struct Case {
        const char* Name;
        fs::path InputFolder, OutputFolder;
    } cases[] = {{"a folder linked to the inputs'", Dir / "in", Dir / "link"},
                 {"inputs added through a linked folder", Dir / "link", Dir / "in"}};
    Controller.lxSkinComboBox6Change(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ofstream(Dir / "in" / "a.avi") << "the input";
        fs::remove(Dir / "in" / "a_1.avi");
        Controller.SetOutputFolder(c.OutputFolder.string());
        Choose(AviEntry);
        AddFile((c.InputFolder / "a.avi").string());
        EXPECT_EQ(Cell(0, fcOutputFile), "a_1.avi");
        // The name holds at the start, and the commit keeps the input whole.
        Controller.lvFilesSelectItem(0);
        ASSERT_TRUE(Controller.btnStartClick());
        EXPECT_EQ(Cell(0, fcOutputFile), "a_1.avi");
        TProgressInfo progress;
        progress.CurrentDuration = progress.TotalDuration = 600'000'000;
        Converter.RaiseProgress(progress);
        Converter.RaiseFromWorker(TerminateReport(0, true));
        Converter.RaiseFromWorker(TerminateReport(-1, false));
        Serve();
        EXPECT_EQ(Cell(0, fcProgress), "100%");
        EXPECT_EQ(Look("../in/a.avi"), "the input");
        EXPECT_EQ(Look("../in/a_1.avi"), "x");
        Controller.btnClearClick();
    }
}
