#pragma once

#include "resources/skins/EmbeddedSkinList.h"
#include "skin/engine/CompressedSkinList.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <gtest/gtest.h>

// The program's eleven generated skins loaded into the fixture's skin data,
// with controls built under each in turn.
class TGeneratedSkinTest : public TSkinControlTest {
protected:
    void SetUp() override {
        TSkinControlTest::SetUp();
        List = new TlxCompressedSkinList(Form);
        LoadEmbeddedSkinList(*List);
        SD->SetSkinList(List);
    }
    // Each skin in turn, by its name.
    template <class F> void ForEachSkin(F Body) {
        for (int i = 0; i < List->Skins()->Count(); ++i) {
            SD->SetSkinIndex(i);
            Session.Pump();
            SCOPED_TRACE(SD->SkinName);
            Body();
        }
    }

    // A control of class T on Parent, following the skin under Name.
    template <class T> T* Skinned(TWinControl* Parent, const char* Name, int X, int Y, int W, int H) {
        T* c = Make<T>(X, Y, W, H, Parent);
        if (Name) c->SetSkinDataName(Name);
        c->SetSkinData(SD);
        return c;
    }
    // A press and release of the left button at a point of C.
    void Click(TControl* C, TPoint P) {
        const TPoint at = At(C, P.X, P.Y);
        Session.MouseMove(at);
        Session.MouseDown(at);
        Session.Pump();
        Session.MouseUp(at);
        Session.Pump();
        Session.MouseMove({395, 295});
        Session.Pump();
    }

    TlxCompressedSkinList* List = nullptr;
};
