/*
 * Tests the generated skins and the embedded skin list. It checks that regenerating gives the same
 * bytes, that every definition builds under its caption contrast rules, and that every generated
 * folder and .skn passes the validator and skintool. It also checks that each embedded skin can be
 * selected on a TlxSkinData, and that one good skin broken in many ways has each fault reported.
 * Helpers at the top read files, gather the validator's problems and inject faults into a loaded
 * TlxSkinContent. The fault helpers serve both the in-process validator test and the skintool
 * test. Tests that need the skin programs run them through RunCommand and judge their status and
 * output.
 */
#include "../../skin/engine/SkinDataRecorder.h"
#include "../../skin/engine/SkinFixtures.h"

#include "SkinBuilder.h"
#include "SkinDefinition.h"

#include "platform/base/Exception.h"
#include "platform/base/IniFile.h"
#include "platform/base/SysUtils.h"
#include "resources/skins/EmbeddedSkinList.h"
#include "skin/engine/CompressedSkinList.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinFolder.h"
#include "skin/engine/SkinFolderCheck.h"
#include "skin/engine/SkinRequiredNames.h"
#include "skin/engine/SkinStore.h"
#include "skin/engine/SkinTextSurfaces.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The one count the tests lean on: the list must hold this many skins, the output folder 8 files
// per skin plus the list (89), the validator must check twice as many entries (22), and selecting
// this index, one past the last, must be ignored.
constexpr int kSkins = 11;

// Reads in binary mode so that byte comparisons of skins and PNG sheets see the files exactly,
// with no line-ending translation.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file below a folder by its relative path.
std::map<std::string, std::string> Tree(const fs::path& root) {
    // Keyed by path relative to the root, so two trees generated into different folders compare
    // equal by plain map equality, in any iteration order; folders themselves are not entries.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = FileBytes(e.path());
    return files;
}

// Content problems come first and completeness problems after, so a joined report keeps that
// order.
std::vector<std::string> Problems(TlxSkinContent& content) {
    std::vector<std::string> all = CheckSkinContent(content);
    for (std::string& p : CheckSkinCompleteness(content))
        all.push_back(std::move(p));
    return all;
}

// Returns the description still owned by CtrlList; callers cast it to the class they expect for
// that name.
TlxSkinDescription* Control(TlxSkinContent& c, const char* name) {
    return c.CtrlList[size_t(c.GetControlIndex(name))].get();
}

// The palest grey (as a platform colour) that reaches 4.6:1 on the face by its colour.
TColor PalestGreyOnTheFace(const TlxSkinContent& c) {
    // Only the 24 colour bits are kept, dropping the top byte of the pixel value.
    const uint32_t face = ColorToPixel(c.SkinColors()->cBtnFace()) & 0xFFFFFF;
    uint32_t v = 0;
    // Each level g is spread to all three channels (g = 0x80 gives 0x808080). The loop keeps the
    // last level that passes, so the result is the highest, palest passing grey. If none passes, v
    // stays 0 and the result is black. The 4.6 bar sits just above the 4.5 rule, so the colour
    // check passes and only a check of the drawn strokes can catch it.
    for (uint32_t g = 0; g < 256; ++g)
        if (RgbContrast(g * 0x010101, face) >= 4.6) v = g;
    return TColor(v * 0x010101);
}

// Faults the validator passed once: a caption with no font name, which the
// default face draws faintly though its colours pass; an up-down button of
// no height, which no click reaches; a check box picture whose corner pixel,
// which the control leaves out, is its border.
void CaptionInTheDefaultFace(TlxSkinContent& c) {
    // Empties the font name so the default face draws the caption, and gives it the palest grey
    // that still passes as colours.
    auto* k = static_cast<TlxDataSkinCheckRadioControl*>(Control(c, "checkbox"));
    k->FontName = "";
    k->FrameFontColor = PalestGreyOnTheFace(c);
}
void UpDownButtonOfNoHeight(TlxSkinContent& c) {
    auto* u = static_cast<TlxDataSkinUpDownControl*>(Control(c, "hupdown"));
    // Moving the bottom up to the top leaves a rectangle of zero height.
    u->UpButtonRect.Bottom = u->UpButtonRect.Top;
}
void CheckBoxCornerIsItsBorder(TlxSkinContent& c) {
    auto* k = static_cast<TlxDataSkinCheckRadioControl*>(Control(c, "checkbox"));
    TBitmap& picture = *c.FActivePictures[size_t(k->PictureIndex)];
    const TRect& r = k->UnCheckImageRect;
    // Writes the pixel one column in from the left edge, on the image's middle row, into its
    // bottom-left corner pixel.
    picture.ScanLine(r.Bottom - 1)[r.Left] = picture.ScanLine((r.Top + r.Bottom) / 2)[r.Left + 1];
}

// Ends every line with a newline, so an empty list joins to "" and an EXPECT_EQ against "" shows
// the whole report when it fails.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

} // namespace

// The build drew the skins with the same program; a second run gives the
// same bytes.
TEST(Skingen, GeneratingAgainGivesTheSameBytes) {
    // Runs the generator into a fresh folder, so the comparison cannot see leftovers from the
    // build's own output.
    TTempFolder again;
    const SkintoolRun run = RunCommand(std::string(DUVA_SKINGEN) + " " + again.Path() + "out");
    ASSERT_EQ(run.Status, 0) << run.Output;
    const auto built = Tree(DUVA_GENERATED_SKINS);
    // Eleven skins of eight entries each plus the list make 89 files.
    EXPECT_EQ(built.size(), size_t(kSkins * 8 + 1))
        << "a folder of seven files and a .skn per skin, and the list";
    // Map equality compares every relative path and every file's bytes at once.
    EXPECT_TRUE(built == Tree(again.Path() + "out"));
}

// Captions read at 4.5:1 and disabled captions at 3:1 on their ink as drawn
// in the skin's font, and the glyphs the program draws in their colour at
// 3:1, in every skin; a palette whose text colour draws too faintly has it
// moved toward black as far as needed, and a face whose strokes are too thin
// to read even so is refused.
TEST(Skingen, ASkinWhoseCaptionsReadTooFaintlyAsDrawnIsRefused) {
    // Every shipped definition must build without throwing before the altered copies are tried.
    for (const TSkinDefinition& d : SkinDefinitions()) {
        TlxSkinContent content;
        EXPECT_NO_THROW(BuildSkin(d, content)) << d.Name;
    }
    // Returns a copy of the named definition, so changing it leaves the shipped list untouched; an
    // unknown name throws with that name.
    auto skin = [](const char* name) {
        for (const TSkinDefinition& d : SkinDefinitions())
            if (std::string(d.Name) == name) return d;
        throw Exception(name);
    };
    TSkinDefinition grey = skin("Porcelain");
    grey.Text = grey.WindowText = 0x666666; // 5.2:1 on the face, fainter on the strokes
    {
        TlxSkinContent content;
        BuildSkin(grey, content);
        auto* button = dynamic_cast<TlxDataSkinButtonControl*>(
            content.CtrlList[size_t(content.GetControlIndex("button"))].get());
        ASSERT_NE(button, nullptr);
        // The colour is a grey, so its low byte stands for every channel; a value below 0x66 shows
        // the builder darkened the text rather than keeping or refusing it.
        EXPECT_LT(ColorToPixel(button->FontColor) & 0xFF, 0x66u) << "the grey moved toward black";
    }
    TSkinDefinition thin = skin("Amber");
    thin.FontBold = false; // the serif face's hairlines; its colours are those of a skin that passes
    TlxSkinContent content;
    try {
        // Building must throw; reaching the next line without an exception is itself a failure.
        BuildSkin(thin, content);
        ADD_FAILURE() << "a skin whose captions read too faintly even in black was built";
    } catch (const Exception& e) {
        // The message is matched by substring, since its ratio depends on the face.
        EXPECT_NE(e.Message().find("drawn in the skin's font reads at"), std::string::npos) << e.Message();
    }
}

// A disabled menu item stands clearly apart from an enabled one and still
// reads at 3:1 on its ink: Porcelain's regular face draws its strokes so
// faintly that the disabled shade had to stay within a few steps of the
// text (10:1 against the enabled 17:1); its menus are bold, which leaves
// room for a shade near 4.5:1.
TEST(Skingen, PorcelainsDisabledMenuItemsStandApartFromTheEnabledOnes) {
    const TSkinDefinition* porcelain = nullptr;
    for (const TSkinDefinition& d : SkinDefinitions())
        if (std::string(d.Name) == "Porcelain") porcelain = &d;
    ASSERT_NE(porcelain, nullptr);
    TlxSkinContent content;
    BuildSkin(*porcelain, content);
    const TlxDataSkinMenuItem* item = nullptr;
    for (const auto& o : content.ObjectList)
        if (auto* found = dynamic_cast<const TlxDataSkinMenuItem*>(o.get())) item = found;
    ASSERT_NE(item, nullptr);
    // Both shades are measured against the definition's own window colour, not a colour read back
    // from the skin.
    const uint32_t window = porcelain->Window;
    const double enabled = RgbContrast(ColorToPixel(item->FontColor) & 0xFFFFFF, window);
    const double disabled = RgbContrast(ColorToPixel(item->UnEnabledFontColor) & 0xFFFFFF, window);
    // With an enabled shade at 17:1, a disabled shade at 6:1 gives 2.83 and passes, while one at
    // 10:1 gives 1.7 and fails the ratio test.
    EXPECT_GE(disabled, 3.0);
    EXPECT_LE(disabled, 6.0) << "enabled " << enabled;
    EXPECT_GE(enabled / disabled, 2.5) << "enabled " << enabled << ", disabled " << disabled;
}

// A keyboard-opened menu lights its first row, disabled during a run: its
// text reads at 4.5:1 on the lit band in every skin, as the enabled rows'
// text does on theirs.
TEST(Skingen, ADisabledMenuItemReadsOnTheBandThatLightsIt) {
    for (const TSkinDefinition& d : SkinDefinitions()) {
        TlxSkinContent content;
        BuildSkin(d, content);
        const TlxDataSkinMenuItem* item = nullptr;
        for (const auto& o : content.ObjectList)
            if (auto* found = dynamic_cast<const TlxDataSkinMenuItem*>(o.get())) item = found;
        ASSERT_NE(item, nullptr) << d.Name;
        // The lit band is read from the item's active picture, at the rectangle that picture gives
        // it.
        const TBitmap& picture = *content.FActivePictures[size_t(item->ActivePictureIndex)];
        const TRect& band = item->ActiveSkinRect;
        const uint32_t text = ColorToPixel(item->UnEnabledFontColor) & 0xFFFFFF;
        // Where the text lies, along the band's middle row.
        double weakest = 21;
        // Scans the middle row from where the text starts to where the right margin begins,
        // keeping the weakest ratio, so the check covers only where the text can land.
        for (int x = band.Left + item->TextRct.Left; x < band.Right - item->ItemRO; ++x)
            weakest = std::min(
                weakest, RgbContrast(text, picture.ScanLine((band.Top + band.Bottom) / 2)[x] & 0xFFFFFF));
        EXPECT_GE(weakest, 4.5) << d.Name;
    }
}

// What the validator finds in every skin, as a folder and compressed: no
// problem and no warning.
TEST(Skingen, EverySkinIsCompleteAndTheValidatorHasNoWarning) {
    int checked = 0;
    // Each skin appears both as a folder, loaded through its skin.ini, and as a compressed .skn;
    // the list file matches neither and is skipped.
    for (const auto& e : fs::directory_iterator(DUVA_GENERATED_SKINS)) {
        TlxSkinContent content;
        std::string text;
        if (e.is_directory()) {
            const std::string ini = (e.path() / "skin.ini").string();
            ASSERT_TRUE(LoadSkinFolder(ini, content, ReadSkinBitmap)) << ini;
            text = FileBytes(ini);
        } else if (e.path().extension() == ".skn") {
            TlxCompressedStoredSkin stored(nullptr);
            stored.LoadFromCompressFile(e.path().string());
            // ReadContent also hands back the stored ini text, so the warnings below see the same
            // keys as for a folder.
            ASSERT_TRUE(stored.ReadContent(content, &text)) << e.path();
        } else {
            continue;
        }
        // The warnings read the ini text itself, so it is rebuilt here from the text the skin was
        // loaded from.
        TMemIniFile ini("");
        ini.SetText(text);
        EXPECT_EQ(Joined(SkinWarnings(ini, content)) + Joined(Problems(content)), "") << e.path();
        ++checked;
    }
    // A folder and a .skn for each skin gives twice the count.
    EXPECT_EQ(checked, 2 * kSkins);
    // The tool says the same.
    const std::string one = std::string(DUVA_GENERATED_SKINS) + "/Glacier";
    // One folder suffices to show the command-line validator agrees; on success it prints just
    // "ok" and exits with 0.
    const SkintoolRun run = RunCommand(std::string(DUVA_SKINTOOL) + " validate --complete " + one);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Output, "ok\n");
}

TEST(EmbeddedSkinList, HoldsElevenNamedSkinsThatLoadComplete) {
    TlxCompressedSkinList list(nullptr);
    LoadEmbeddedSkinList(list);
    ASSERT_EQ(list.Skins()->Count(), kSkins);
    std::set<std::string> names;
    for (int i = 0; i < kSkins; ++i) {
        TlxSkinListItem* item = list.Skins()->GetItem(i);
        // A set rejects a repeated name, so any two skins sharing a name fail here.
        EXPECT_TRUE(names.insert(item->Name()).second) << item->Name();
        EXPECT_FALSE(item->Description().empty());
        TlxSkinContent content;
        // Each item must decompress and parse, and then pass both content and completeness checks.
        ASSERT_TRUE(item->Skin()->ReadContent(content)) << item->Name();
        EXPECT_EQ(Joined(Problems(content)), "") << item->Name();
    }
}

TEST_F(TlxSkinDataForms, SelectingEachEmbeddedSkinBroadcastsOnceAndTheTwelfthIsIgnored) {
    MakeForm("Main");
    TComponentPtr<TlxCompressedSkinList> list(new TlxCompressedSkinList(nullptr));
    LoadEmbeddedSkinList(*list);
    TComponentPtr<TlxSkinData> sd(new TlxSkinData(nullptr));
    // The index starts at -1, so selecting 0 below is a change and must broadcast like every other
    // index.
    sd->SetSkinIndex(-1);
    sd->SetSkinList(list.get());
    std::set<std::string> seen;
    for (int i = 0; i < kSkins; ++i) {
        // The log is cleared before each selection, so each comparison sees exactly one
        // selection's messages.
        SkinMessageLog().clear();
        sd->SetSkinIndex(i);
        EXPECT_EQ(LoggedMessages(), "before, change, after") << i;
        EXPECT_EQ(sd->SkinIndex(), i);
        EXPECT_EQ(Joined(CheckSkinCompleteness(*sd)), "") << i;
        EXPECT_TRUE(seen.insert(sd->SkinName).second) << sd->SkinName;
    }
    SkinMessageLog().clear();
    // Index 11 is one past the last skin: it must send nothing and leave the index on the last
    // skin.
    sd->SetSkinIndex(kSkins);
    EXPECT_EQ(LoggedMessages(), "");
    EXPECT_EQ(sd->SkinIndex(), kSkins - 1);
}

// The validator turns down each of these faults of an otherwise complete skin.
TEST(EmbeddedSkinList, TheValidatorRejectsBrokenSkins) {
    TlxCompressedSkinList list(nullptr);
    LoadEmbeddedSkinList(list);
    // The same lookup as Control, as a local lambda the cases capture.
    auto control = [](TlxSkinContent& c, const char* name) {
        return c.CtrlList[size_t(c.GetControlIndex(name))].get();
    };
    // Each case damages one thing; expected need only appear somewhere in the joined report.
    struct Case {
        const char* fault;
        std::function<void(TlxSkinContent&)> breakIt;
        std::string expected;
    };
    const Case cases[] = {
        {"a rectangle outside the atlas",
         [&](TlxSkinContent& c) {
             // The rectangle begins at x = 600, outside the first picture of this skin, as the
             // expected line states.
             static_cast<TlxDataSkinButtonControl*>(control(c, "button"))->ActiveSkinRect = {600, 0, 664, 26};
         },
         "[button] activeskinrect: 600,0,664,26 lies outside picture 0"},
        {"crossing corner points",
         [&](TlxSkinContent& c) {
             // Moves the left-top point so it crosses the right-hand corner point.
             static_cast<TlxDataSkinCustomControl*>(control(c, "edit"))->LTPoint = {58, 4};
         },
         "[edit] the corner points 58,4"},
        {"a name colliding by case", [&](TlxSkinContent& c) { control(c, "memo")->IDName = "Edit"; },
         "the description name \"Edit\" cannot be stored"},
        {"a missing required name",
         [&](TlxSkinContent& c) { c.CtrlList.erase(c.CtrlList.begin() + c.GetControlIndex("vupdown")); },
         "[SKINCONTROLS] no description named \"vupdown\" (kind updown)"},
        {"the wrong class for a name",
         [&](TlxSkinContent& c) {
             // The label takes the check box's name, picture 0 and a 10x10 rectangle; the expected
             // line names both its kind and the kind the program reads.
             auto label = std::make_unique<TlxDataSkinLabelControl>("checkbox");
             label->PictureIndex = 0;
             label->SkinRect = {0, 0, 10, 10};
             c.CtrlList[size_t(c.GetControlIndex("checkbox"))] = std::move(label);
         },
         "[checkbox] is of kind \"label\"; the program reads it as \"checkradio\""},
        {"an empty picture", [](TlxSkinContent& c) { c.FActivePictures[3] = std::make_unique<TBitmap>(); },
         "[PICTURES] 3: picture 3 is empty"},
        {"a mask of the wrong size",
         [](TlxSkinContent& c) {
             // A mask name and a 10x10 bitmap, whose size the expected line reports.
             c.FMaskName = "mask.bmp";
             c.FMask = std::make_unique<TBitmap>(10, 10);
         },
         "[PICTURES] mask: the mask is 10x10"},
        {"a control mask of the wrong size",
         [&](TlxSkinContent& c) { control(c, "button")->MaskPictureIndex = 3; },
         "[button] the mask picture is 40x28, the skin rectangle 64x26"},
        {"a state image of another size",
         [&](TlxSkinContent& c) {
             auto* b = static_cast<TlxDataSkinButtonControl*>(control(c, "button"));
             // Narrowing the down state by one pixel makes it 63x26 against the 64x26 skin
             // rectangle.
             b->DownSkinRect.Right -= 1;
         },
         "[button] downskinrect is 63x26, the skin rectangle 64x26"},
        {"a button placed where its picture lies",
         [&](TlxSkinContent& c) {
             auto* e = static_cast<TlxDataSkinEditControl*>(control(c, "buttonedit"));
             // Only the prefix is expected, because the coordinates come from the skin's own
             // picture rectangle.
             e->ButtonRect = e->ActiveButtonRect;
         },
         "[buttonedit] buttonrect "},
        {"a drop-down button past the box's right edge",
         [&](TlxSkinContent& c) {
             // The button reaches x = 88, past the 80 pixel wide description.
             static_cast<TlxDataSkinComboBox*>(control(c, "combobox"))->ButtonRect = {70, 2, 88, 19};
         },
         "[combobox] buttonrect 70,2,88,19 lies outside the 80x21 description"},
        {"an up-down button placed where its picture lies",
         [&](TlxSkinContent& c) {
             auto* u = static_cast<TlxDataSkinUpDownControl*>(control(c, "hupdown"));
             u->UpButtonRect = u->ActiveUpButtonRect;
         },
         "[hupdown] upbuttonrect "},
        {"an inverted up-down button, which no click reaches",
         [&](TlxSkinContent& c) {
             // Left 20 and right 10 make the rectangle inverted.
             static_cast<TlxDataSkinUpDownControl*>(control(c, "hupdown"))->UpButtonRect = {20, 0, 10, 16};
         },
         "[hupdown] upbuttonrect: 20,0,10,16 is inverted: its right edge lies left of its left edge"},
        {"an inverted caption area",
         [&](TlxSkinContent& c) {
             // Top 20 and bottom 0 make the area inverted vertically.
             static_cast<TlxDataSkinCheckRadioControl*>(control(c, "checkbox"))->TextArea = {20, 20, 120, 0};
         },
         "[checkbox] textarea: 20,20,120,0 is inverted: its bottom lies above its top"},
        {"a scroll bar's arrow placed where its picture lies",
         [&](TlxSkinContent& c) {
             auto* s = static_cast<TlxDataSkinScrollBarControl*>(control(c, "hscrollbar"));
             // As with the up-down pair, only the prefix is matched, since the coordinates come
             // from the skin.
             s->UpButtonRect = s->ActiveUpButtonRect;
         },
         "[hscrollbar] upbuttonrect "},
        {"a check box's text area past its right edge",
         [&](TlxSkinContent& c) {
             // The area's right edge goes from 120 to 121, one pixel past the 120x20 description.
             static_cast<TlxDataSkinCheckRadioControl*>(control(c, "checkbox"))->TextArea.Right += 1;
         },
         "[checkbox] textarea 20,0,121,20 lies outside the 120x20 description"},
        {"a flat check box's caption in the face's colour",
         [&](TlxSkinContent& c) {
             // Text in exactly the face colour has a ratio of 1.00:1.
             static_cast<TlxDataSkinCheckRadioControl*>(control(c, "checkbox"))->FrameFontColor =
                 c.SkinColors()->cBtnFace();
         },
         "[checkbox] framefontcolor on the face colour reads at 1.00:1"},
        {"a flat check box's caption that passes as colours but reads faintly as drawn",
         [&](TlxSkinContent& c) {
             // This grey passes the colour check, so only the drawn-stroke measure can refuse it;
             // the ratio varies, so only the prefix is matched.
             static_cast<TlxDataSkinCheckRadioControl*>(control(c, "checkbox"))->FrameFontColor =
                 PalestGreyOnTheFace(c);
         },
         "[checkbox] framefontcolor on the face colour reads at "},
        {"a caption with no font name, drawn faintly in the default face", CaptionInTheDefaultFace,
         "as drawn in the default face"},
        {"an up-down button of no height, which no click reaches", UpDownButtonOfNoHeight,
         " has no height, so it covers nothing"},
        {"a check box picture whose corner pixel is its border", CheckBoxCornerIsItsBorder,
         "[checkbox] uncheckimagerect on "},
        {"a drop-down list that names nothing",
         [&](TlxSkinContent& c) {
             // No list box description is named "lst", so the name points at nothing.
             static_cast<TlxDataSkinComboBox*>(control(c, "combobox"))->ListBoxName = "lst";
         },
         "[combobox] listboxname \"lst\" names no list box description"},
        {"no tile between the corners",
         [&](TlxSkinContent& c) {
             auto* s = static_cast<TlxDataSkinCustomControl*>(control(c, "hscrollbar"));
             // With both points equal, nothing lies between the corners to tile.
             s->RTPoint = s->LTPoint;
         },
         "[hscrollbar] the left and right points leave no part to tile"},
        {"a system colour", [](TlxSkinContent& c) { c.SkinColors()->SetcWindow(clWindow); },
         "[SKINCOLORS] cwindow: a system colour"},
    };
    // Every case starts from a fresh read of the first embedded skin, so no damage carries over
    // from one case to the next.
    for (const Case& c : cases) {
        TlxSkinContent content;
        ASSERT_TRUE(list.Skins()->GetItem(0)->Skin()->ReadContent(content));
        c.breakIt(content);
        const std::string problems = Joined(Problems(content));
        EXPECT_NE(problems.find(c.expected), std::string::npos) << c.fault << ":\n" << problems;
    }
}

// skintool reports each of those faults of a stored skin, one line each.
TEST(EmbeddedSkinList, SkintoolValidateReportsEachFaultOfAStoredSkin) {
    // Breaks one skin in the three ways the in-process validator first missed, and expects
    // skintool to report each one.
    TlxCompressedSkinList list(nullptr);
    LoadEmbeddedSkinList(list);
    TlxSkinContent content;
    ASSERT_TRUE(list.Skins()->GetItem(0)->Skin()->ReadContent(content));
    CaptionInTheDefaultFace(content);
    UpDownButtonOfNoHeight(content);
    CheckBoxCornerIsItsBorder(content);
    TTempFolder out;
    // Writes the damaged skin as a folder with skin.ini, which skintool then reads from disk.
    StoreSkinToDisk(out.Path() + "skin.ini", content);
    const SkintoolRun run = RunCommand(std::string(DUVA_SKINTOOL) + " validate --complete " + out.Path());
    // A status of 1 marks a skin that failed validation.
    EXPECT_EQ(run.Status, 1);
    for (const char* line : {"[checkbox] framefontcolor on the face colour reads at ",
                             "[hupdown] upbuttonrect: ", "[checkbox] uncheckimagerect on "})
        EXPECT_NE(run.Output.find(line), std::string::npos) << line << " in:\n" << run.Output;
    EXPECT_NE(run.Output.find("as drawn in the default face"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("has no height"), std::string::npos) << run.Output;
}

// The contact sheets in resources/skins/sheets are what skintool draws of the skins now
// (scripts/update-skin-sheets draws them anew).
TEST(Skingen, TheCommittedContactSheetsAreCurrent) {
    TTempFolder out;
    // Renders every .skn to a PNG and compares it byte for byte with the committed sheet of the
    // same name.
    for (const auto& e : fs::directory_iterator(DUVA_GENERATED_SKINS)) {
        if (e.path().extension() != ".skn") continue;
        const std::string name = e.path().stem().string();
        const std::string png = out.Path() + name + ".png";
        const SkintoolRun run =
            RunCommand(std::string(DUVA_SKINTOOL) + " render " + e.path().string() + " " + png);
        ASSERT_EQ(run.Status, 0) << run.Output;
        EXPECT_TRUE(FileBytes(png) == FileBytes(std::string(DUVA_SOURCE_SKINS) + "/" + name + ".png"))
            << name << ": run scripts/update-skin-sheets";
    }
}

// A skin that lacks most descriptions still gets a sheet of what it has.
TEST(Skingen, AContactSheetLeavesOutWhatASkinLacks) {
    // Cuts the third embedded skin down to three descriptions, no objects and one picture, then
    // expects skintool to still draw a sheet.
    TlxCompressedSkinList list(nullptr);
    LoadEmbeddedSkinList(list);
    TlxSkinContent content;
    ASSERT_TRUE(list.Skins()->GetItem(2)->Skin()->ReadContent(content));
    content.CtrlList.resize(3);
    content.ObjectList.clear();
    content.FActivePictures.resize(1);
    content.FActivePicturesNames.Clear();
    content.FActivePicturesNames.Add("controls.bmp");
    // The popup and hint windows get index -1, so they name no picture once the others are gone.
    content.PopupWindow->WindowPictureIndex = content.HintWindow->WindowPictureIndex = -1;
    TTempFolder out;
    StoreSkinToDisk(out.Path() + "skin.ini", content);
    const SkintoolRun run =
        RunCommand(std::string(DUVA_SKINTOOL) + " render " + out.Path() + " " + out.Path() + "s.png");
    EXPECT_EQ(run.Status, 0) << run.Output;
    // A PNG over 1000 bytes shows the sheet holds an image, not merely that a file exists.
    EXPECT_GT(FileBytes(out.Path() + "s.png").size(), 1000u);
}
