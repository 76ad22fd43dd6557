/*
 * Tests of the resource string table: its built-in key=text lines in their fixed order, lookup by
 * key through GetResStr, replacing the lines, and reading the table from a form description. A
 * lookup splits each line at its first '=' and compares keys without regard to case.
 */
#include "skin/engine/ResourceStrData.h"

#include "platform/vcl/TComponentReader.h"
#include "skin/engine/SkinEngineRegistration.h"

#include <gtest/gtest.h>

TEST(TlxResourceStrData, DefaultTableInItsFixedOrder) {
    TComponentPtr<TlxResourceStrData> owner(new TlxResourceStrData(nullptr));
    TlxResourceStrData& table = *owner;
    const TStringList& lines = table.ResStrings();
    // The table's own 131 lines, then the texts the dialogs had shown
    // without a key, then the system's reasons, then the shell views' menu
    // and sizes and the trash's own reason, then three more system reasons,
    // a mount that does not answer, the last system reasons, and a folder
    // or file that does not answer, and a folder still being read.
    ASSERT_EQ(lines.Count(), 181);
    // The checked indexes lie at the edges of the groups listed above. For example, 130 is the
    // last of the table's own lines and 131 the first after them, so a line added or dropped
    // before an edge moves it and fails.
    EXPECT_EQ(lines[0], "MI_MINCAPTION=Mi&nimize");
    EXPECT_EQ(lines[12], "RESTORE_HINT=Restore");
    EXPECT_EQ(lines[13], "EDIT_UNDO=Undo");
    EXPECT_EQ(lines[19], "MSG_BTN_YES=&Yes");
    EXPECT_EQ(lines[52], "MSG_CAP_SHOWFLAG=Do not display this message again");
    EXPECT_EQ(lines[53], "CALC_CAP=Calculator");
    EXPECT_EQ(lines[69], "FLV_NAME=Name");
    EXPECT_EQ(lines[77], "PRNDLG_NAME=Name:");
    EXPECT_EQ(lines[107], "FIND_NEXT=Find next");
    EXPECT_EQ(lines[116], "FIND_REPLACE_All=Replace All");
    EXPECT_EQ(lines[121], "DBNAV_FIRST=FIRST");
    EXPECT_EQ(lines[130], "DBNAV_REFRESH=REFRESH");
    EXPECT_EQ(lines[131], "MSG_FILENOTFOUND=File not found. Check the name and try again.");
    // A key with an empty text still has its '=' and counts as a line.
    EXPECT_EQ(lines[144], "MSG_TYPE_LANG=");
    EXPECT_EQ(lines[146], "MSG_CANNOTPREVIEW=cannot preview");
    EXPECT_EQ(lines[150], "MSG_FOLDERNOTFOUND=Folder not found. Check the path and try again.");
    EXPECT_EQ(lines[151], "MSG_ACCESSDENIED=Access denied.");
    EXPECT_EQ(lines[152], "MSG_ERR_EXISTS=%s");
    EXPECT_EQ(lines[160], "MSG_ERR_IO=%s");
    EXPECT_EQ(lines[161], "MSG_MI_VIEW=View");
    EXPECT_EQ(lines[165], "MSG_ERR_TRASHLINK=The trash folder is a symbolic link (%s)");
    EXPECT_EQ(lines[168], "MSG_ERR_LINKLOOP=%s");
    EXPECT_EQ(lines[169], "MSG_NOTANSWERING=%s (not answering)");
    EXPECT_EQ(lines[170], "MSG_ERR_NOTSUPPORTED=%s");
    EXPECT_EQ(lines[176], "MSG_ERR_SYSTEM=%s");
    EXPECT_EQ(lines[178],
              "MSG_FILENOTANSWERING=The file does not answer: the disk or network place holding it "
              "does not respond. Try again later.");
    EXPECT_EQ(lines[179], "MSG_READING=Reading... %s items so far");
    EXPECT_EQ(lines[180], "MSG_LOOKING=Reading...");
    // A new table's character set is 1.
    EXPECT_EQ(table.CharSet(), 1);
    // Every line is a key and a text.
    for (int i = 0; i < lines.Count(); ++i)
        EXPECT_NE(lines[i].find('='), std::string::npos) << lines[i];
}

TEST(TlxResourceStrData, GetResStr) {
    TComponentPtr<TlxResourceStrData> owner(new TlxResourceStrData(nullptr));
    TlxResourceStrData& table = *owner;
    // The lowercase key finds the uppercase line.
    EXPECT_EQ(table.GetResStr("mi_mincaption"), "Mi&nimize");
    // The trailing space of the text is kept.
    EXPECT_EQ(table.GetResStr("FLV_LOOKIN"), "Look in: ");
    EXPECT_EQ(table.GetResStr("find_replace_all"), "Replace All");
    // Both an unknown key and an empty key give an empty text rather than an error.
    EXPECT_EQ(table.GetResStr("NO_SUCH_KEY"), "");
    EXPECT_EQ(table.GetResStr(""), "");

    TStringList lines;
    lines.Add("EQ=a=b");
    lines.Add("DUP=first");
    lines.Add("dup=second");
    lines.Add("NOEQUALS");
    lines.Add("EMPTY=");
    table.SetResStrings(lines);
    const TStringList* before = &table.ResStrings();
    // Only the first '=' splits, so "EQ=a=b" gives "a=b".
    EXPECT_EQ(table.GetResStr("eq"), "a=b");
    // "DUP" and "dup" are the same key, and the earlier line wins.
    EXPECT_EQ(table.GetResStr("Dup"), "first");
    // A line without '=' has no key, so even its whole text finds nothing.
    EXPECT_EQ(table.GetResStr("NOEQUALS"), "");
    EXPECT_EQ(table.GetResStr("EMPTY"), "");
    EXPECT_EQ(table.GetResStr("MI_MINCAPTION"), "") << "the old lines are replaced";

    table.SetResStrings(TStringList());
    // The table keeps its own list object and refills it, so references taken earlier stay valid
    // and see the new lines.
    EXPECT_EQ(&table.ResStrings(), before);
    EXPECT_EQ(table.ResStrings().Count(), 0);
    EXPECT_EQ(table.GetResStr("EQ"), "");
}

TEST(TlxResourceStrData, ReadFromAFormDescription) {
    // Registering the engine's classes precedes reading a text that names TlxResourceStrData.
    RegisterSkinEngineClasses();
    TComponentPtr<TlxResourceStrData> table(new TlxResourceStrData(nullptr));
    TComponentReader::ReadText(table.get(), "object Strings: TlxResourceStrData\n"
                                            "  CharSet = 134\n"
                                            "  ResStrings.Strings = (\n"
                                            "    'MI_MINCAPTION=\u6700\u5c0f\u5316'\n"
                                            "    'FLV_LOOKIN=Look in: ')\n"
                                            "end\n");
    // CharSet is read from the text, replacing the default of 1.
    EXPECT_EQ(table->CharSet(), 134);
    EXPECT_EQ(table->ResStrings().Count(), 2);
    // Non-ASCII text comes through unchanged, and the key still matches without regard to case.
    EXPECT_EQ(table->GetResStr("mi_mincaption"), "\u6700\u5c0f\u5316");
    EXPECT_EQ(table->GetResStr("FLV_LOOKIN"), "Look in: ");
}
