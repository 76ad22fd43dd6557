// The dialogs' tool glyphs on every skin's tool bar.

#include "skin/dialogs/open/DialogGlyphs.h"

#include "resources/skins/EmbeddedSkinList.h"
#include "skin/controls/TlxSkinMenuSpeedButton.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "skin/dialogs/picture/TlxOpenPictureDlgForm.h"
#include "skin/engine/CompressedSkinList.h"
#include "skin/engine/DataSkinControls.h"
#include "tests/skin/dialogs/GlyphOutline.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The colours a tool glyph lies on: the tool bar's top, middle and bottom,
// and the tool button's normal, hot and pressed faces, as the skin draws
// them.
std::vector<uint32_t> ToolSurfaces(const TlxSkinData& SD) {
    std::vector<uint32_t> out;
    auto middle = [&](const TlxDataSkinControl& d, const TRect& r, double Along) {
        const TBitmap* p = SD.ActivePicture(d.PictureIndex);
        const int y = r.Top + int((r.Height() - 1) * Along);
        out.push_back(p->ScanLine(y)[(r.Left + r.Right) / 2] & 0xFFFFFF);
    };
    const auto& bar = *SD.CtrlList[size_t(SD.GetControlIndex("toolpanel"))];
    for (double along : {0.1, 0.5, 0.9})
        middle(bar, bar.SkinRect, along);
    const auto& button =
        dynamic_cast<const TlxDataSkinButtonControl&>(*SD.CtrlList[size_t(SD.GetControlIndex("toolbutton"))]);
    for (const TRect* r : {&button.SkinRect, &button.ActiveSkinRect, &button.DownSkinRect})
        middle(button, *r, 0.5);
    return out;
}

double WeakestOn(const TBitmap& Glyph, const std::vector<uint32_t>& Surfaces) {
    const uint32_t key = Glyph.ScanLine(Glyph.Height() - 1)[0] & 0xFFFFFF;
    double weakest = 21;
    for (uint32_t s : Surfaces)
        weakest = std::min(weakest, OutlineContrast(
                                        Glyph, [key](uint32_t p) { return (p & 0xFFFFFF) != key; }, s));
    return weakest;
}

class DialogGlyphsTest : public TSkinControlTest {};

} // namespace

// In every skin, the glyphs of the open and picture dialogs' tool buttons
// stand out at 3:1 or more from the tool bar and the buttons' faces (the
// view-style glyph's lines were near black on the dark bars).
TEST_F(DialogGlyphsTest, TheOpenAndPictureDialogsToolGlyphsReadAtThreeToOneOnEverySkinsToolBar) {
    auto* list = new TlxCompressedSkinList(Form);
    LoadEmbeddedSkinList(*list);
    SD->SetSkinList(list);
    for (int i = 0; i < list->Skins()->Count(); ++i) {
        SD->SetSkinIndex(i);
        SCOPED_TRACE(SD->SkinName);
        const std::vector<uint32_t> surfaces = ToolSurfaces(*SD);
        auto* form = TlxOpenPictureDlgForm::CreateEx(Form, false, SD, false);
        const std::pair<const char*, TlxSkinSpeedButton*> buttons[] = {
            {"back", form->BackToolButton},
            {"up", form->UpToolButton},
            {"new folder", form->NewFolderToolButton},
            {"view style", form->StyleToolButton},
            {"stretch", form->StretchButton}};
        for (auto [name, button] : buttons)
            EXPECT_GE(WeakestOn(*button->Glyph(), surfaces), 3.0) << name;
        form->Free();
    }
}
