// The shell views never hold the window on the MIME database: its folders
// and a type's comment are read by door jobs, the views show the files by
// their extension meanwhile and fill in, sorted again, when the answer
// comes. The data folder lies in a folder taken as a mount whose calls are
// held at the door's gate, as the kernel holds a call on a hung mount.

#include "skin/dialogs/shell/ShellIcons.h"
#include "skin/dialogs/shell/TMimeDatabase.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"
#include "tests/support/THeldFolder.h"

#include <cstdlib>

namespace {

class TShellTypesWhileHeldTest : public TShellViewTest {
protected:
    void SetUp() override {
        TShellViewTest::SetUp();
        for (const char* dir : {"/held", "/held/data", "/held/data/mime", "/held/data/mime/video"})
            mkdir((Root + dir).c_str(), 0755);
        Temp.Write("held/data/mime/globs2", "50:video/x-zzq:*.zzq\n");
        Temp.Write("held/data/mime/video/x-zzq.xml",
                   "<mime-type type=\"video/x-zzq\"><comment>Clip of ZZQ</comment></mime-type>\n");
        WriteFile("b.zzq");
        WriteFile("a.yyy");
    }
    void TearDown() override {
        SetShellMimeDatabase(std::nullopt);
        TShellViewTest::TearDown();
    }
    static const TShellItem* Find(const TlxCustomShellListView* L, const std::string& Name,
                                  int* Row = nullptr) {
        for (size_t i = 0; i < L->Folders().size(); ++i)
            if (L->Folders()[i].DisplayName == Name) {
                if (Row) *Row = static_cast<int>(i);
                return &L->Folders()[i];
            }
        return nullptr;
    }
    static TListItem* Item(TlxCustomShellListView* L, const std::string& Name) {
        int row = -1;
        return Find(L, Name, &row) ? L->Items()->Item(row) : nullptr;
    }
    static std::string TypeText(TlxCustomShellListView* L, const std::string& Name) {
        TListItem* item = Item(L, Name);
        return item && item->SubItems()->Count() > 1 ? item->SubItems()->Strings(1) : std::string();
    }
    static TTreeNode* Node(const TTreeNode* Parent, const std::string& Text) {
        for (int i = 0; Parent && i < Parent->Count(); ++i)
            if (Parent->Item(i)->Text() == Text) return Parent->Item(i);
        return nullptr;
    }
};

} // namespace

TEST_F(TShellTypesWhileHeldTest, TheViewsShowFilesByExtensionWhileTheDatabaseIsHeldAndFillInOnceItAnswers) {
    const std::string data = Root + "/held/data";
    struct TCase {
        const char* Name;
        bool Given;        // a database whose types are known, its comments not yet read
        TShellIcon Before; // b.zzq's icon while held
        int Jobs;          // door jobs at the held folder: none asked twice
    };
    const TCase cases[] = {
        {"the system's database read at first use", false, siFile, 2},
        {"a comment read at first showing", true, siVideo, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_DATA_DIRS", (Root + "/none").c_str(), 1);
        SetShellMimeDatabase(c.Given ? std::optional(TMimeDatabase::Load({data})) : std::nullopt);
        THeldFolder held(Root + "/held");

        auto* list = Make<TlxSkinFileListView>(10, 10, 360, 200);
        list->SetViewStyle(vsReport);
        list->SortBy(2);
        list->SetPath(Home);
        auto* tree = Make<TlxSkinDirTreeView>(10, 210, 360, 80);
        tree->SetObjectTypes({otFolders, otNonFolders});
        tree->SetPath(Home);
        tree->Selected()->Expand(false);
        Session.RunUntil([&] { return Find(list, "b.zzq") && Node(tree->Selected(), "b.zzq"); }, 30000);
        ASSERT_TRUE(Node(tree->Selected(), "b.zzq"));
        ASSERT_TRUE(Find(list, "a.yyy"));
        Session.Pump();

        EXPECT_TRUE(held.Answering()) << "the window waited for the held folder";
        EXPECT_EQ(TypeText(list, "b.zzq"), "ZZQ file");
        int a = -1, b = -1;
        Find(list, "a.yyy", &a);
        Find(list, "b.zzq", &b);
        EXPECT_LT(a, b) << "\"YYY file\" before \"ZZQ file\"";
        EXPECT_EQ(Item(list, "b.zzq")->ImageIndex(), static_cast<int>(c.Before));
        EXPECT_EQ(Node(tree->Selected(), "b.zzq")->ImageIndex(), static_cast<int>(c.Before));

        held.Answer();
        Session.RunUntil([&] { return TypeText(list, "b.zzq") == "Clip of ZZQ"; }, 30000);
        EXPECT_EQ(TypeText(list, "b.zzq"), "Clip of ZZQ");
        Find(list, "a.yyy", &a);
        Find(list, "b.zzq", &b);
        EXPECT_LT(b, a) << "sorted again by type: \"Clip of ZZQ\" first";
        EXPECT_EQ(Item(list, "b.zzq")->ImageIndex(), static_cast<int>(siVideo));
        EXPECT_EQ(Node(tree->Selected(), "b.zzq")->ImageIndex(), static_cast<int>(siVideo));
        EXPECT_EQ(held.Held(), c.Jobs);
        EXPECT_TRUE(Errors.empty());
        delete list;
        delete tree;
    }
}

// A data folder on a mount that does not answer leaves out what lies there,
// with no box: the types by extension, or no comment; once the mount answers
// again it is read anew and the views fill in.
TEST_F(TShellTypesWhileHeldTest, WhatASilentMountLeftOutIsReadOnceItAnswersAgain) {
    const std::string data = Root + "/held/data";
    struct TCase {
        const char* Name;
        bool Given;
        TShellIcon Before;
    };
    const TCase cases[] = {
        {"the system's database", false, siFile},
        {"a comment", true, siVideo},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_DATA_DIRS", (Root + "/none").c_str(), 1);
        SetShellMimeDatabase(c.Given ? std::optional(TMimeDatabase::Load({data})) : std::nullopt);
        THeldFolder held(Root + "/held");
        // A call held past a short bound makes the mount silent at once.
        EXPECT_EQ(TFileDoor::Instance().Run<int>(
                      data, [] { return 0; }, 100),
                  std::nullopt);
        ASSERT_FALSE(held.Answering());

        auto* list = Make<TlxSkinFileListView>(10, 10, 360, 200);
        list->SetViewStyle(vsReport);
        list->SetPath(Home);
        Session.RunUntil([&] { return Find(list, "b.zzq") != nullptr; }, 30000);
        Session.Pump();
        EXPECT_EQ(TypeText(list, "b.zzq"), "ZZQ file");
        EXPECT_EQ(Item(list, "b.zzq")->ImageIndex(), static_cast<int>(c.Before));

        held.Answer();
        Session.RunUntil([&] { return TypeText(list, "b.zzq") == "Clip of ZZQ"; }, 30000);
        EXPECT_EQ(TypeText(list, "b.zzq"), "Clip of ZZQ");
        EXPECT_EQ(Item(list, "b.zzq")->ImageIndex(), static_cast<int>(siVideo));
        EXPECT_TRUE(Errors.empty());
        delete list;
    }
}
