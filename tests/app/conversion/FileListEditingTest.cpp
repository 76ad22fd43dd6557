/*
 * Drives the controller through a fixture's fake dialogs and converter to check how the file list
 * is edited: removing, moving, renaming, changing a row's profile or parameters, selecting and
 * clearing. Each test first lists rows by picking files in a dialog, then reads back cells by row
 * and column, the selection and the run state. AddThree's rows stand in reverse of the picked
 * order, so row 0 is c and row 2 is a.
 */
#include "app/catalogue/ProfileCaptionTable.h"
#include "tests/app/conversion/ControllerFixture.h"

class FileListEditing : public ControllerFixture {
protected:
    // The AVI entry is chosen before the files are added, so every row starts with an .avi output
    // name.
    void AddThree() {
        Controller.lxSkinImagesMenu1Change(AviEntry);
        Dialogs.Files = std::vector<std::string>{Make("a.mp4"), Make("b.mp4"), Make("c.mp4")};
        Controller.Button8Click();
        ASSERT_EQ(Controller.Files().Count(), 3); // rows c, b, a
    }
    // One column's texts, top row first, so a whole column can be compared in one check.
    std::vector<std::string> Column(TFileRowColumn AColumn) {
        std::vector<std::string> texts;
        for (int i = 0; i < Controller.Files().Count(); ++i)
            texts.push_back(Cell(i, AColumn));
        return texts;
    }
};

TEST_F(FileListEditing, RemoveRenumbersTheTasksAndSelectsTheFirstRow) {
    AddThree();
    Controller.lvFilesSelectItem(1);
    // Removes the middle row b; the tasks left are numbered again from 1 and the selection falls
    // back to row 0.
    Controller.btnRemoveClick();
    // Listed rows have no task: the run makes them.
    EXPECT_TRUE(Converter.Removed.empty());
    EXPECT_EQ(Column(fcTaskNumber), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Column(fcOutputFile), (std::vector<std::string>{"c.avi", "a.avi"}));
    EXPECT_EQ(Controller.Files().ItemIndex(), 0);
    EXPECT_EQ(Controller.State(), TRunState::Listed);

    Controller.lvFilesSelectItem(-1);
    // With no row selected, removing only tells the user to select one first.
    Controller.btnRemoveClick();
    EXPECT_EQ(Dialogs.Informations, std::vector<std::string>{"请先选择您需要删除的项目！"});

    for (int i = 0; i < 2; ++i) {
        Controller.lvFilesSelectItem(0);
        Controller.btnRemoveClick();
    }
    // Removing the last row takes the state back to Empty, and the commands follow it.
    EXPECT_EQ(Controller.State(), TRunState::Empty);
    EXPECT_EQ(Controller.Commands(), CommandStates(TRunState::Empty));
}

TEST_F(FileListEditing, RemovingKeepsEveryOtherRowsOptions) {
    AddThree();
    Controller.lvFilesSelectItem(2);
    Controller.SetParameterIndex(TParameterBox::FrameRate, 2); // row of a
    // A copy taken before the removal, so its options can be checked against what the run is given
    // later.
    const TFileRow a = Controller.Files().Row(2);
    Controller.lvFilesSelectItem(0);
    Controller.btnRemoveClick();
    ASSERT_TRUE(Controller.btnStartClick());
    ASSERT_EQ(Converter.Outputs.size(), 2u);
    // After c is removed the rows are b then a, so a is the run's second output.
    EXPECT_EQ(Converter.Outputs[1].Options.FrameRate, a.Profile.Video_FrameRate);
    EXPECT_EQ(Cell(1, fcFrameRate), a.Columns[fcFrameRate]);
    EXPECT_FALSE(a.Profile.Video_FrameRate.empty());
}

TEST_F(FileListEditing, MoveAtTheEndsDoesNothingAndRowsTravelWhole) {
    AddThree();
    const auto order = Column(fcInputFile);
    Controller.lvFilesSelectItem(0);
    // Moving the first row up and the last row down both leave the order as it was.
    Controller.MoveUp();
    Controller.lvFilesSelectItem(2);
    Controller.MoveDown();
    EXPECT_EQ(Column(fcInputFile), order);

    const TFileRowTexts moved = Controller.Files().Row(2).Columns;
    // The selection is still on row 2 after the refused move down, so this moves a to row 1, every
    // column going with it.
    Controller.MoveUp();
    EXPECT_EQ(Controller.Files().ItemIndex(), 1);
    EXPECT_EQ(Controller.Files().Row(1).Columns, moved);
}

TEST_F(FileListEditing, RenameKeepsTheProfileExtensionAndRefusesPaths) {
    AddThree();
    Controller.lvFilesSelectItem(-1);
    // The double click form gives no message when no row is selected; the plain form shows one.
    EXPECT_FALSE(Controller.BeginRename(true)); // a double click on no row: silent
    EXPECT_FALSE(Controller.BeginRename());
    EXPECT_EQ(Dialogs.Informations, std::vector<std::string>{"请先选中您需要重命名的项目！"});

    Controller.lvFilesSelectItem(0);
    ASSERT_TRUE(Controller.BeginRename());
    // The rename box gets the output name without the profile's extension.
    EXPECT_EQ(Controller.RenameText(), "c");
    // An empty or refused name ends the rename, the row keeping its name.
    for (const char* bad : {"", ".", "..", "../up", "sub/dir", "back\\slash"}) {
        ASSERT_TRUE(Controller.BeginRename());
        EXPECT_FALSE(Controller.edtExit(bad)) << bad;
        EXPECT_EQ(Cell(0, fcOutputFile), "c.avi") << bad;
        EXPECT_FALSE(Controller.RenameText().has_value()) << bad;
    }
    // Escape ends it too.
    ASSERT_TRUE(Controller.BeginRename());
    Controller.CancelRename();
    EXPECT_FALSE(Controller.RenameText().has_value());
    // Once the rename has been cancelled, a later exit applies nothing.
    EXPECT_FALSE(Controller.edtExit("movie")) << "nothing to apply once it ended";
    EXPECT_EQ(Cell(0, fcOutputFile), "c.avi");
    ASSERT_TRUE(Controller.BeginRename());
    EXPECT_TRUE(Controller.edtExit("movie"));
    EXPECT_EQ(Cell(0, fcOutputFile), "movie.avi");
    EXPECT_FALSE(Controller.RenameText().has_value());

    // A name another row holds is made unique.
    Controller.lvFilesSelectItem(1);
    ASSERT_TRUE(Controller.BeginRename());
    EXPECT_TRUE(Controller.edtExit("movie"));
    // movie.avi is already row 0's name, so row 1 gets the suffix _1.
    EXPECT_EQ(Cell(1, fcOutputFile), "movie_1.avi");
}

TEST_F(FileListEditing, AParameterBoxWritesItsTwoDigitsAndItsValue) {
    AddThree();
    Controller.lvFilesSelectItem(0);
    const TFileRowTexts before = Controller.Files().Row(0).Columns;
    const auto& box = Controller.Box(TParameterBox::FrameRate);
    ASSERT_GT(box.Items().size(), 2u);
    Controller.SetParameterIndex(TParameterBox::FrameRate, 2);
    // The row keeps its parameter choices as two-digit indexes in one text; the frame rate's pair
    // sits at offsets 8 and 9, and the other pairs must stay as they were.
    const std::string& indexes = Cell(0, fcParameterIndexes);
    EXPECT_EQ(indexes.substr(8, 2), "02");
    EXPECT_EQ(indexes.substr(0, 8), before[fcParameterIndexes].substr(0, 8));
    EXPECT_EQ(indexes.substr(10), before[fcParameterIndexes].substr(10));
    // The frame rate column shows the current profile's value after the change, which differs from
    // the one before.
    EXPECT_EQ(Cell(0, fcFrameRate), Controller.CurrentProfile().Video_FrameRate);
    EXPECT_FALSE(Cell(0, fcFrameRate).empty());
    EXPECT_NE(Cell(0, fcFrameRate), before[fcFrameRate]);
    // Other rows are left alone.
    EXPECT_EQ(Cell(1, fcParameterIndexes), before[fcParameterIndexes]);
}

TEST_F(FileListEditing, AProfileChangeSwapsTheExtensionAndKeepsTheNameUnique) {
    AddThree();
    Controller.lvFilesSelectItem(2); // a.avi
    Controller.lxSkinImagesMenu1Change(Mp4Entry);
    // Only the extension changes, and the profile code column records the new entry.
    EXPECT_EQ(Cell(2, fcOutputFile), "a.mp4");
    EXPECT_EQ(Cell(2, fcProfileCode), std::to_string(RowProfileCode(Mp4Entry, 0)));

    // A name another row holds is not taken.
    Controller.lvFilesSelectItem(1);
    ASSERT_TRUE(Controller.BeginRename());
    ASSERT_TRUE(Controller.edtExit("a"));
    // Renaming row 1 to a gives a.avi with no clash, since row 2 is now a.mp4.
    ASSERT_EQ(Cell(1, fcOutputFile), "a.avi");
    Controller.lxSkinImagesMenu1Change(Mp4Entry);
    // Changing it to MP4 would clash with row 2's a.mp4, so it becomes a_1.mp4; row 0 then goes
    // the same way and becomes a_2.mp4.
    EXPECT_EQ(Cell(1, fcOutputFile), "a_1.mp4");
    Controller.lvFilesSelectItem(0);
    ASSERT_TRUE(Controller.BeginRename());
    ASSERT_TRUE(Controller.edtExit("a"));
    Controller.lxSkinImagesMenu1Change(Mp4Entry);
    EXPECT_EQ(Column(fcOutputFile), (std::vector<std::string>{"a_2.mp4", "a_1.mp4", "a.mp4"}));
}

TEST_F(FileListEditing, SelectingARowRestoresItsChoicesWithoutWritingBack) {
    AddThree();
    // Row 0 gets its own profile and parameters.
    Controller.lvFilesSelectItem(0);
    Controller.lxSkinImagesMenu1Change(Mp4Entry);
    // Profile 2 of the MP4 entry, which the profile code column records as
    // RowProfileCode(Mp4Entry, 2).
    Controller.lxSkinOfficeComboBox1Change(2);
    Controller.SetParameterIndex(TParameterBox::Resolution, 1);
    Controller.SetParameterIndex(TParameterBox::FrameRate, 2);
    const std::vector<TFileRowTexts> before = {Controller.Files().Row(0).Columns,
                                               Controller.Files().Row(1).Columns};
    EXPECT_EQ(before[0][fcProfileCode], std::to_string(RowProfileCode(Mp4Entry, 2)));

    // Selecting an AVI row and coming back must restore row 0's entry, profile and box indexes
    // from its cells.
    Controller.lvFilesSelectItem(1); // an AVI row
    EXPECT_EQ(Controller.CategoryIndex(), AviEntry);
    Controller.lvFilesSelectItem(0);
    EXPECT_EQ(Controller.CategoryIndex(), Mp4Entry);
    EXPECT_EQ(Controller.ProfileIndex(), 2);
    EXPECT_EQ(Controller.Box(TParameterBox::Resolution).ItemIndex(), 1);
    EXPECT_EQ(Controller.Box(TParameterBox::FrameRate).ItemIndex(), 2);
    // The boxes that were never set must still show the indexes stored in the row's text.
    const auto indexes = DecodeRowParameterIndexes(before[0][fcParameterIndexes]);
    ASSERT_TRUE(indexes);
    EXPECT_EQ(Controller.Box(TParameterBox::AudioBitrate).ItemIndex(), indexes->AudioBitrate);
    EXPECT_EQ(Controller.Box(TParameterBox::SampleRate).ItemIndex(), indexes->SampleRate);
    // Selecting rows only reads their cells; neither row's columns change.
    EXPECT_EQ(Controller.Files().Row(0).Columns, before[0]);
    EXPECT_EQ(Controller.Files().Row(1).Columns, before[1]);
}

TEST_F(FileListEditing, ClearEmptiesTheListAndTheConverter) {
    AddThree();
    Controller.btnClearClick();
    EXPECT_EQ(Controller.Files().Count(), 0);
    // The converter is told to clear exactly once.
    EXPECT_EQ(Converter.Cleared, 1);
    EXPECT_EQ(Controller.State(), TRunState::Empty);
}

// The box is given the name's bytes and hands back its text in them where
// the user left it alone: the name as given renames nothing, a text whose
// bytes cannot be told (a typed replacement character among bytes shown as
// one) is refused with its reason, and any other bytes are the new name.
TEST_F(FileListEditing, ARenameTakesTheBytesTheBoxHandsBack) {
    Controller.lxSkinImagesMenu1Change(AviEntry);
    AddFile(Make("x\xE9t\xE9.mp4"));
    Controller.lvFilesSelectItem(0);
    ASSERT_EQ(Cell(0, fcOutputFile), "x\xE9t\xE9.avi");
    ASSERT_TRUE(Controller.BeginRename());
    EXPECT_EQ(Controller.RenameText(), "x\xE9t\xE9");
    // Handing back the name exactly as given renames nothing, so the exit reports no change.
    EXPECT_FALSE(Controller.edtExit("x\xE9t\xE9"));
    EXPECT_EQ(Cell(0, fcOutputFile), "x\xE9t\xE9.avi");
    ASSERT_TRUE(Controller.BeginRename());
    // A text the box cannot give as bytes is refused, and the status line gives the reason.
    EXPECT_FALSE(Controller.edtExit(std::nullopt));
    EXPECT_EQ(Cell(0, fcOutputFile), "x\xE9t\xE9.avi");
    EXPECT_EQ(Controller.StatusText(), "文件名中的“\uFFFD”代表无法显示的字符，不能用作新名称");
    ASSERT_TRUE(Controller.BeginRename());
    // Any other bytes are taken as they are, a trailing newline included, and the extension is
    // added after them.
    EXPECT_TRUE(Controller.edtExit("y\xE9t\xE9\n"));
    EXPECT_EQ(Cell(0, fcOutputFile), "y\xE9t\xE9\n.avi");
}
