/*
 * Holds the eight colours of a skin's SKINCOLORS section and binds them to a field table, so that
 * the shared field routines initialise, read and write them by key. Fields() builds a fresh list
 * on each call, with pointers into this object. The constructor, SetColorsToDefault, LoadFromFile
 * and SaveToFile all go through that list. ViewItemColors derives from the stored colours the
 * colours a list or tree view draws its selection and lines in.
 */
#include "skin/engine/SkinColors.h"

#include "platform/base/IniFile.h"
#include "skin/engine/SkinFieldMacros.h"

namespace {
using C = TlxSkinColors;

// Accessing the protected fields through a derived class keeps them out of
// the public interface while the table names them.
struct Access : TlxSkinColors {
    static const TlxFieldDef<TlxSkinColors> Table[];
};

// Each row gives the member, its name, its key in the section, the system colour that a missing
// key reads as, and 0 as the constructor value.
const TlxFieldDef<C> Access::Table[] = {
    lxfields::Make<&Access::FcBtnFace, TlxFieldType::Color>("FcBtnFace", "cbtnface", clBtnFace, 0),
    lxfields::Make<&Access::FcBtnText, TlxFieldType::Color>("FcBtnText", "cbtntext", clBtnText, 0),
    lxfields::Make<&Access::FcWindow, TlxFieldType::Color>("FcWindow", "cwindow", clWindow, 0),
    lxfields::Make<&Access::FcWindowText, TlxFieldType::Color>("FcWindowText", "cwindowtext", clWindowText,
                                                               0),
    lxfields::Make<&Access::FcHighLight, TlxFieldType::Color>("FcHighLight", "chighlight", clHighlight, 0),
    lxfields::Make<&Access::FcHighLightText, TlxFieldType::Color>("FcHighLightText", "chighlighttext",
                                                                  clHighlightText, 0),
    lxfields::Make<&Access::FcBtnHighLight, TlxFieldType::Color>("FcBtnHighLight", "cbtnhighlight",
                                                                 clBtnHighlight, 0),
    lxfields::Make<&Access::FcBtnShadow, TlxFieldType::Color>("FcBtnShadow", "cbtnshadow", clBtnShadow, 0),
};
} // namespace

TlxSkinColors::TlxSkinColors() {
    InitFields(Fields());
}

TlxFieldList TlxSkinColors::Fields() {
    TlxFieldList list;
    BindFieldTable<TlxSkinColors>(list, *this, Access::Table);
    return list;
}

TItemColors TlxSkinColors::ViewItemColors() const {
    const TColor window = ColorToRGB(FcWindow), high = ColorToRGB(FcHighLight);
    // Both bytes are promoted to int, so a highlight channel below the window channel is fine. For
    // a window channel of 255 and a highlight of 0: 255 + (0 - 255) * 33 / 100 = 255 - 84 = 171.
    auto mix = [](Byte a, Byte b) { return Byte(a + (b - a) * InactiveSelectionPercent / 100); };
    TItemColors c;
    c.Selection = FcHighLight;
    c.SelectionText = FcHighLightText;
    c.InactiveSelection =
        RGB(mix(GetRValue(window), GetRValue(high)), mix(GetGValue(window), GetGValue(high)),
            mix(GetBValue(window), GetBValue(high)));
    c.InactiveSelectionText = FcWindowText;
    c.Lines = FcBtnShadow;
    return c;
}

void TlxSkinColors::SetColorsToDefault() {
    // Takes the read defaults, which are the system colours, not the constructor zeros.
    for (const TlxField& f : Fields())
        f.As<TColor>() = f.Read.Int;
}

void TlxSkinColors::LoadFromFile(TCustomIniFile& IniFile) {
    ReadFields(IniFile, Section, Fields());
}

void TlxSkinColors::SaveToFile(TCustomIniFile& IniFile) {
    WriteFields(IniFile, Section, Fields());
}
