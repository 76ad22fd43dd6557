/*
 * Tests how controls paint: which of two overlapping children, one windowless and one windowed,
 * shows on screen, and when Invalidate and Repaint call Paint. It also checks that PaintTo into a
 * bitmap's context draws the same pixels as the screen. Finally, it checks which context a
 * windowed control's canvas uses inside and outside a paint; TCanvasProbe records, from inside
 * Paint, whether it is painting and its canvas handle.
 */
#include "VclProbes.h"

#include <gtest/gtest.h>

namespace {

class TControlPaint : public TVclFixture {};

// Notes what its canvas draws on while it paints.
class TCanvasProbe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    bool PaintingSeen = false;
    HDC DrawnOn = nullptr;

protected:
    void Paint() override {
        PaintingSeen = Painting();
        DrawnOn = Canvas()->Handle();
    }
};

} // namespace

TEST_F(TControlPaint, WindowlessChildIsPaintedUnderAnOverlappingWindowedSibling) {
    TForm* form = MakeForm(10, 10, 120, 80);
    form->SetColor(clWhite);
    auto* graphic = new TProbeGraphic(form);
    graphic->SetParent(form);
    graphic->SetBounds(10, 10, 50, 40); // red
    auto* panel = new TProbePanel(form);
    panel->SetParent(form);
    panel->SetColor(clBlue);
    panel->SetBounds(40, 20, 50, 40);
    form->Show();
    Session.Pump();
    TBitmap shot = Session.Screenshot();
    // Screenshot points are the form's offset of 10 plus a point in the form; at form point (59,
    // 49) the graphic (10..59, 10..49) and the panel (40..89, 20..59) overlap, so blue there shows
    // the window on top.
    struct Probe {
        int X, Y;
        TColor Expected;
    } probes[] = {
        {10 + 5, 10 + 5, clWhite},   // form background
        {10 + 15, 10 + 15, clRed},   // windowless child alone
        {10 + 59, 10 + 49, clBlue},  // overlap: the window is on top
        {10 + 45, 10 + 15, clRed},   // windowless child above the window's top edge
        {10 + 85, 10 + 55, clBlue},  // window alone
        {10 + 95, 10 + 70, clWhite}, // form again
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(shot, p.X, p.Y), Rgb(p.Expected)) << p.X << "," << p.Y;
}

TEST_F(TControlPaint, RepaintOfAnOpaqueWindowlessControlIsImmediateInvalidateWaitsForThePump) {
    TForm* form = MakeForm(0, 0, 100, 100);
    auto* graphic = new TProbeGraphic(form);
    graphic->SetParent(form);
    graphic->SetOpaque(true);
    form->Show();
    Session.Pump();
    // Show has already painted some unknown number of times, so only increments over base are
    // checked.
    int base = graphic->Paints;
    ASSERT_GT(base, 0);

    graphic->SetColor(clLime); // invalidates
    EXPECT_EQ(graphic->Paints, base);
    Session.Pump();
    EXPECT_EQ(graphic->Paints, base + 1);

    graphic->Invalidate();
    EXPECT_EQ(graphic->Paints, base + 1);
    Session.Pump();
    EXPECT_EQ(graphic->Paints, base + 2);

    graphic->SetColor(clYellow);
    graphic->Repaint();
    EXPECT_EQ(graphic->Paints, base + 3);
    // The window shows the new colour before any pump, so Repaint drew straight to the screen.
    EXPECT_EQ(Pixel(Session.WindowShot(form->Handle()), 5, 5), Rgb(clYellow));
    Session.Pump();
    EXPECT_EQ(graphic->Paints, base + 3); // nothing was left to paint
}

TEST_F(TControlPaint, PaintToAForeignContextEqualsTheScreen) {
    TForm* form = MakeForm(0, 0, 200, 150);
    auto* panel = new TProbePanel(form);
    panel->SetParent(form);
    panel->SetBounds(20, 10, 150, 120);
    panel->SetColor(clSilver);
    auto* a = new TProbeGraphic(panel);
    a->SetParent(panel);
    a->SetBounds(5, 5, 60, 30);
    auto* inner = new TProbePanel(panel);
    inner->SetParent(panel);
    inner->SetColor(clNavy);
    inner->SetBounds(40, 20, 70, 60);
    auto* b = new TProbeGraphic(inner);
    b->SetParent(inner);
    b->SetColor(clLime);
    b->SetBounds(10, 10, 20, 20);
    auto* c = new TProbeGraphic(panel);
    c->SetParent(panel);
    c->SetColor(clYellow);
    // Spanning 100..139 by 90..129 inside a 150 by 120 panel, its last 10 rows fall outside and
    // must be clipped in the copy as they are on screen.
    c->SetBounds(100, 90, 40, 40); // cut by the panel's edge
    form->Show();
    Session.Pump();
    TBitmap screen = Session.WindowShot(form->Handle());

    TBitmap copy(150, 120);
    // Filled first so any pixel that PaintTo does not draw stays unlike the screen and is counted.
    copy.Fill(0xFF000000);
    HDC dc = CreateBitmapDC(&copy);
    panel->PaintTo(dc, 0, 0);
    DeleteDC(dc);
    // csPaintCopy must not remain set once PaintTo returns.
    EXPECT_FALSE(panel->ControlState().Contains(csPaintCopy));
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 150; ++x)
            if (Pixel(copy, x, y) != Pixel(screen, 20 + x, 10 + y)) ++differing;
    EXPECT_EQ(differing, 0);
    // inner spans 40..109 by 20..79 in the panel, and b lies at 10..29 inside inner; so (45, 35)
    // is inner (5, 15), outside b and navy, while (55, 35) is inner (15, 15), inside b and lime.
    EXPECT_EQ(Pixel(copy, 45, 35), Rgb(clNavy));
    EXPECT_EQ(Pixel(copy, 55, 35), Rgb(clLime));
}

TEST_F(TControlPaint, AWindowedControlsCanvasDrawsOnThePaintContextOnlyWhilePainting) {
    TForm* form = MakeForm(0, 0, 100, 80);
    auto* probe = new TCanvasProbe(form);
    probe->SetParent(form);
    probe->SetBounds(10, 10, 40, 30);
    form->Show();
    Session.Pump();
    EXPECT_TRUE(probe->PaintingSeen);
    // Painting is true only during a paint, as recorded when Show painted.
    EXPECT_FALSE(probe->Painting());

    // Outside a paint the canvas makes a context of the window's own; a
    // paint lends it the paint's context and leaves no trace of it after.
    HDC own = probe->Canvas()->Handle();
    ASSERT_NE(own, nullptr);
    TBitmap copy(40, 30);
    HDC dc = CreateBitmapDC(&copy);
    probe->PaintTo(dc, 0, 0);
    EXPECT_TRUE(probe->PaintingSeen);
    EXPECT_EQ(probe->DrawnOn, dc);
    EXPECT_FALSE(probe->Painting());
    HDC after = probe->Canvas()->Handle();
    EXPECT_NE(after, nullptr);
    // After PaintTo the canvas no longer uses the lent context; dc is deleted only after this
    // comparison.
    EXPECT_NE(after, dc);
    DeleteDC(dc);
}
