/*
 * Tests how a windowed control places its children. Sides are filled in order inside the parent's
 * client area, anchored children follow a resize, and constraints clamp an aligned child.
 * Rewriting Align re-runs the layout, a child that changes its own size on every SetBounds does
 * not stall it, and a self-framed panel built before its form shows still gets its frame. TSnapper
 * overrides SetBounds and TFramedPanel overrides WndProc to stand in for such controls, and each
 * test compares BoundsRect with rects worked out by hand for a parent of known size.
 */
#include "VclProbes.h"

#include <gtest/gtest.h>

namespace {

// Snaps its height to 17 and its width to a multiple of 30, as a skinned
// control with a fixed-size skin does.
class TSnapper : public TProbeGraphic {
public:
    using TProbeGraphic::TProbeGraphic;
    int Calls = 0;
    // The requested height is ignored and the width is rounded down to a multiple of 30, so a
    // 100-wide request comes out 90 x 17; Calls lets a test see that layout stops asking.
    void SetBounds(int L, int T, int W, int) override {
        ++Calls;
        TProbeGraphic::SetBounds(L, T, W / 30 * 30, 17);
    }
};

class TWinControlAlign : public TVclFixture {};

// Draws a frame of its own, Inset wide, in its non-client area.
class TFramedPanel : public TProbePanel {
public:
    using TProbePanel::TProbePanel;
    int Inset = 3;

protected:
    void WndProc(TMessage& M) override {
        if (M.Msg == WM_NCCALCSIZE) {
            // Shrinking the proposed client rect by Inset on every side gives a 100 x 80 panel a
            // 94 x 74 client whose origin sits 3 in from the panel's corner.
            if (auto* p = LParamToPtr<TNCCalcSizeParams>(M.LParam)) InflateRect(p->rgrc[0], -Inset, -Inset);
            M.Result = 0;
            return;
        }
        TProbePanel::WndProc(M);
    }
};

} // namespace

TEST_F(TWinControlAlign, SidesTakeTheirPlacesInOrder) {
    struct Child {
        TAlign Align;
        TRect Bounds;   // before aligning
        TRect Expected; // after
    };
    // For a 200 x 100 parent, the first case gives the top child the full width at height 10 and
    // the bottom child rows 85 to 100. The client child gets rows 10 to 85 between them. In the
    // last case the 250-wide left child overflows, so the client child starts at 250 with nothing
    // left.
    struct Case {
        const char* Name;
        std::vector<Child> Children;
    } cases[] = {
        {"top then bottom then client",
         {{alTop, {0, 0, 10, 10}, {0, 0, 200, 10}},
          {alBottom, {0, 0, 10, 15}, {0, 85, 200, 100}},
          {alClient, {5, 5, 6, 6}, {0, 10, 200, 85}}}},
        {"left and right share what top leaves",
         {{alLeft, {0, 0, 30, 5}, {0, 20, 30, 100}},
          {alTop, {0, 0, 5, 20}, {0, 0, 200, 20}},
          {alRight, {0, 0, 40, 5}, {160, 20, 200, 100}},
          {alNone, {7, 8, 17, 18}, {7, 8, 17, 18}}}},
        {"two tops stack by their position",
         {{alTop, {0, 50, 10, 60}, {0, 5, 200, 15}}, {alTop, {0, 0, 10, 5}, {0, 0, 200, 5}}}},
        {"client larger than what is left",
         {{alLeft, {0, 0, 250, 5}, {0, 0, 250, 100}}, {alClient, {0, 0, 1, 1}, {250, 0, 200, 100}}}},
    };
    for (const Case& c : cases) {
        auto* parent = Make<TProbePanel>();
        parent->SetBounds(0, 0, 200, 100);
        std::vector<TControl*> kids;
        // Alignment is held off until EnableAlign, so each case's expectations assume all its
        // children are present when they are placed.
        parent->DisableAlign();
        for (const Child& k : c.Children) {
            auto* g = new TProbeGraphic(parent);
            g->SetParent(parent);
            g->SetBoundsRect(k.Bounds);
            g->SetAlign(k.Align);
            kids.push_back(g);
        }
        parent->EnableAlign();
        for (size_t i = 0; i < kids.size(); ++i) {
            TRect got = kids[i]->BoundsRect();
            TRect want = c.Children[i].Expected;
            // A Right below Left means no room was left, so the expected width is clamped to 0 at
            // Left, as with {250, 0, 250, 100} in the last case.
            if (want.Right < want.Left) want.Right = want.Left; // nothing left: width 0
            EXPECT_EQ(got, want) << c.Name << " child " << i << " got " << got.Left << "," << got.Top << ","
                                 << got.Right << "," << got.Bottom;
        }
    }
}

TEST_F(TWinControlAlign, AnchorsAndConstraintsFollowTheParent) {
    auto* parent = Make<TProbePanel>();
    parent->SetBounds(0, 0, 200, 100);
    // The parent grows by 100 x 60. A right and bottom anchor moves 10,10 to 110,70, and left plus
    // right stretches width 20 to 120. With no horizontal anchor, the centre at x 20 of 200 keeps
    // its tenth and lands at 30 of 300, giving left 20.
    struct Case {
        TAnchors Anchors;
        TRect Expected; // after the parent grows to 300 x 160
    } cases[] = {
        {{akLeft, akTop}, {10, 10, 30, 30}},
        {{akRight, akBottom}, {110, 70, 130, 90}},
        {{akLeft, akRight, akTop}, {10, 10, 130, 30}},
        {{akTop, akBottom}, {20, 10, 40, 90}}, // no horizontal anchor: keeps its centre's proportion
    };
    std::vector<TControl*> kids;
    for (const Case& c : cases) {
        auto* g = new TProbeGraphic(parent);
        g->SetParent(parent);
        g->SetBounds(10, 10, 20, 20);
        g->SetAnchors(c.Anchors);
        kids.push_back(g);
    }
    auto* limited = new TProbeGraphic(parent);
    limited->SetParent(parent);
    limited->Constraints()->SetMaxWidth(50);
    limited->Constraints()->SetMinHeight(30);
    limited->SetAlign(alBottom);
    parent->SetBounds(0, 0, 300, 160);
    for (size_t i = 0; i < kids.size(); ++i) {
        TRect got = kids[i]->BoundsRect();
        EXPECT_EQ(got, cases[i].Expected)
            << "case " << i << " got " << got.Left << "," << got.Top << "," << got.Right << "," << got.Bottom;
    }
    // The bottom-aligned child is held to MaxWidth 50 instead of the full 300 and raised to
    // MinHeight 30, so it fills rows 130 to 160.
    EXPECT_EQ(limited->BoundsRect(), (TRect{0, 130, 50, 160}));
}

TEST_F(TWinControlAlign, WritingAlignAgainRealignsAndAdjustedRectMayStartNegative) {
    auto* parent = Make<TProbePanel>();
    parent->SetBounds(0, 0, 100, 80);
    auto* top = new TProbeGraphic(parent);
    top->SetParent(parent);
    top->SetHeight(10);
    top->SetAlign(alTop);
    EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 100, 10}));
    parent->Margin = -5; // the client area reaches under a frame
    EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 100, 10}));
    // Setting Margin alone leaves top where it was; only writing Align again lays it out in the
    // adjusted rect, which now starts at -5,-5.
    top->SetAlign(alTop);
    EXPECT_EQ(top->BoundsRect(), (TRect{-5, -5, 105, 5}));
}

TEST_F(TWinControlAlign, AControlThatSnapsItsSizeDoesNotLoop) {
    auto* parent = Make<TProbePanel>();
    parent->SetBounds(0, 0, 100, 80);
    auto* snap = new TSnapper(parent);
    snap->SetParent(parent);
    auto* below = new TProbeGraphic(parent);
    below->SetParent(parent);
    below->SetAlign(alClient);
    snap->Calls = 0;
    snap->SetAlign(alTop);
    // The top child is offered 100 wide but keeps 90 x 17, and the client child starts below the
    // 17 it kept; fewer than 10 calls shows the mismatch does not restart alignment without end.
    EXPECT_EQ(snap->BoundsRect(), (TRect{0, 0, 90, 17}));
    EXPECT_EQ(below->BoundsRect(), (TRect{0, 17, 100, 80}));
    EXPECT_LT(snap->Calls, 10);
    snap->Calls = 0;
    // Switched to client, the snapper is offered the whole 100 x 80 and still ends at 90 x 17.
    snap->SetAlign(alClient);
    below->SetAlign(alNone);
    EXPECT_EQ(snap->BoundsRect(), (TRect{0, 0, 90, 17}));
    EXPECT_LT(snap->Calls, 10);
}

TEST_F(TWinControlAlign, AControlBuiltBeforeItsFormShowsHasItsOwnFrame) {
    // Built and laid out with no window yet, as a form description builds it.
    TForm* form = MakeForm(0, 0, 300, 200);
    auto* framed = new TFramedPanel(form);
    framed->SetParent(form);
    framed->SetBounds(10, 10, 100, 80);
    auto* inside = new TProbeGraphic(form);
    inside->SetParent(framed);
    inside->SetAlign(alClient);
    form->Show();
    Session.Pump();
    // The panel sits at 10,10 with a 3-wide frame, so its client origin is the form's 13,13 and
    // its 94 x 74 client is what the alClient child fills.
    EXPECT_EQ(framed->ClientToScreen({0, 0}), form->ClientToScreen({13, 13}));
    EXPECT_EQ(framed->ClientRect(), (TRect{0, 0, 94, 74}));
    EXPECT_EQ(inside->BoundsRect(), (TRect{0, 0, 94, 74}));
}
