/*
 * Renders a one-picture preview of a loaded skin: its controls, frames, menu and hint drawn in
 * several states with sample captions, for checking a skin by eye. Sheet holds the content and the
 * output bitmap; its constructor sizes the bitmap and clears it to the skin's button-face colour,
 * so it comes before any drawing. Each section looks a description up by name, draws nothing for
 * it when it is missing or of another kind, and stretches the skin's pictures through CalcSkinSize
 * and CreateSkinControlImage, so results are sized as those routines size them. RenderContactSheet
 * places the sections at fixed positions.
 */
#include "ContactSheet.h"

#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "skin/engine/SkinContent.h"
#include "skin/engine/SkinSizing.h"

#include <algorithm>

namespace {

// Size of the sheet; the sections' positions are chosen to fit it, e.g. the inactive frame ends at
// 344 + 200 + 8 + 60 = 612.
constexpr int kWidth = 760, kHeight = 624;

class Sheet {
public:
    Sheet(const TlxSkinContent& content, TBitmap& out) : C(content), Out(out) {
        Out.SetSize(kWidth, kHeight);
        Out.SetPixelFormat(pf24bit);
        Fill({0, 0, kWidth, kHeight}, C.SkinColors()->cBtnFace());
    }

    // A negative index means no description of that name; dynamic_cast gives null when the
    // description is of another kind, so callers test one pointer for both.
    template <typename T> const T* Find(const char* name) const {
        const int i = C.GetControlIndex(name);
        return i < 0 ? nullptr : dynamic_cast<const T*>(C.CtrlList[size_t(i)].get());
    }
    // The same lookup over ObjectList by GetIndex, used here for menu items, caption buttons and
    // the caption.
    template <typename T> const T* Object(const char* name) const {
        const int i = C.GetIndex(name);
        return i < 0 ? nullptr : dynamic_cast<const T*>(C.ObjectList[size_t(i)].get());
    }

    void Fill(const TRect& r, TColor color) {
        // The brush is set solid each time because Text leaves it clear.
        Out.Canvas()->Brush()->SetStyle(bsSolid);
        Out.Canvas()->Brush()->SetColor(color);
        Out.Canvas()->FillRect(r);
    }

    // Rectangle Source of a picture, unchanged, at (x, y).
    void Copy(int picture, const TRect& source, int x, int y) {
        TBitmap* p = C.ActivePicture(picture);
        // Nothing is drawn for a missing picture or an empty rectangle, so states a skin leaves
        // out show as bare background.
        if (!p || source.IsEmpty()) return;
        Out.Canvas()->CopyRect({x, y, x + source.Width(), y + source.Height()}, *p->Canvas(), source);
    }

    // A state image of a description grown to w x h as the control paints
    // it; returns the rectangle it took.
    TRect Grown(const TlxDataSkinCustomControl& d, const TRect& state, int x, int y, int w, int h) {
        TBitmap* p = C.ActivePicture(d.PictureIndex);
        if (!p || state.IsEmpty()) return {x, y, x, y};
        // The description's geometry is sized for w x h by CalcSkinSize and the state image built
        // from it; the rectangle returned has the image's own size, which callers use to place
        // captions. With no picture or an empty state it returns an empty rectangle at (x, y).
        const TlxSkinGeometry g = TlxSkinGeometry::Of(d);
        const TlxSkinSize size = CalcSkinSize(g, w, h);
        TBitmap image;
        CreateSkinControlImage(g, size, p, state, image);
        Out.Canvas()->CopyRect({x, y, x + image.Width(), y + image.Height()}, *image.Canvas(),
                               {0, 0, image.Width(), image.Height()});
        return {x, y, x + image.Width(), y + image.Height()};
    }

    // A picture spread to w x h by four corner points and a stretched middle.
    void Spread(TBitmap* p, const TRect& source, TPoint lt, TPoint rt, TPoint lb, TPoint rb,
                const TRect& client, int x, int y, int w, int h) {
        if (!p || source.IsEmpty()) return;
        // A geometry built by hand from the corner points and client rectangle, with every side
        // and the middle stretched.
        TlxSkinGeometry g;
        g.SkinRect = source;
        g.LTPt = lt, g.RTPt = rt, g.LBPt = lb, g.RBPt = rb;
        g.ClRect = client;
        g.LeftStretch = g.TopStretch = g.RightStretch = g.BottomStretch = g.StretchEffect = true;
        TBitmap image;
        CreateSkinControlImage(g, CalcSkinSize(g, w, h), p, source, image);
        Out.Canvas()->CopyRect({x, y, x + image.Width(), y + image.Height()}, *image.Canvas(),
                               {0, 0, image.Width(), image.Height()});
    }

    // A strip whose ends keep lo and ro pixels and whose middle stretches.
    void Strip(int picture, const TRect& source, int lo, int ro, int x, int y, int w) {
        const int h = source.Height();
        // The right-top point sits ro pixels from the right edge and the bottom points are zero,
        // so only the band between lo and Width - ro stretches and the height stays the source's:
        // a 40-wide source with lo = ro = 4 drawn 100 wide keeps 4 pixels at each end and
        // stretches 32 to 92.
        Spread(C.ActivePicture(picture), source, {lo, 0}, {source.Width() - ro, 0}, {0, 0}, {0, 0},
               {lo, 0, source.Width() - ro, h}, x, y, w, h);
    }

    void Text(const TRect& r, const std::string& text, const std::string& font, int height, TColor color,
              bool bold = false, bool center = true) {
        TCanvas& c = *Out.Canvas();
        c.Font()->SetName(font);
        c.Font()->SetHeight(height);
        c.Font()->SetColor(color);
        c.Font()->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
        c.Brush()->SetStyle(bsClear);
        const TSize extent = c.TextExtent(text);
        // Centred text starts half the spare width in, e.g. 24 pixels into an 88-wide rectangle
        // for a 40-wide caption; the text is always centred vertically, drawn over a clear brush
        // and clipped to r.
        const int x = center ? r.Left + (r.Width() - extent.cx) / 2 : r.Left;
        c.TextRect(r, x, r.Top + (r.Height() - extent.cy) / 2, text);
    }

    template <typename T>
    void Text(const TRect& r, const std::string& text, const T& d, TColor color, bool center = true) {
        // Takes the font from the description; of its style only bold is passed on.
        Text(r, text, d.FontName, d.FontHeight, color, d.FontStyle.Contains(fsBold), center);
    }

    void Buttons(int y);
    void Checks(int y);
    void Edits(int y);
    void ListAndTabs(int y);
    void Bars(int y);
    void Form(int y);
    void Menu(int x, int y);
    void Hint(int x, int y);

private:
    const TlxSkinContent& C;
    TBitmap& Out;
};

void Sheet::Buttons(int y) {
    if (auto* b = Find<TlxDataSkinButtonControl>("button")) {
        struct State {
            const TRect& rect;
            TColor color;
            const char* caption;
        };
        // Five buttons 88 wide at steps of 100 from x 16, the last ending at 504, before the tool
        // buttons at 516; the focused one keeps the normal font colour.
        const State states[] = {{b->SkinRect, b->FontColor, "转换"},
                                {b->ActiveSkinRect, b->ActiveFontColor, "悬停"},
                                {b->DownSkinRect, b->DownFontColor, "按下"},
                                {b->DisabledSkinRect, b->DisabledFontColor, "停用"},
                                {b->FocusedSkinRect, b->FontColor, "焦点"}};
        int x = 16;
        for (const State& s : states) {
            // A state the skin leaves empty is drawn with the normal image, so each slot shows a
            // button.
            const TRect r = Grown(*b, s.rect.IsEmpty() ? b->SkinRect : s.rect, x, y, 88, 26);
            Text(r, s.caption, *b, s.color);
            x += 100;
        }
    }
    if (auto* t = Find<TlxDataSkinButtonControl>("toolbutton")) {
        int x = 516;
        // Normal, hot and pressed tool buttons 78 apart, the last ending at 516 + 156 + 70 = 742.
        for (const TRect* s : {&t->SkinRect, &t->ActiveSkinRect, &t->DownSkinRect}) {
            const TRect r = Grown(*t, *s, x, y, 70, 26);
            Text(r, "添加", *t, t->FontColor);
            x += 78;
        }
    }
}

void Sheet::Checks(int y) {
    int row = y;
    for (const char* name : {"checkbox", "radiobox"}) {
        auto* c = Find<TlxDataSkinCheckRadioControl>(name);
        // A missing box skips its row without leaving a gap, since row only advances after a row
        // is drawn.
        if (!c) continue;
        struct State {
            const TRect& mark;
            TColor color;
            const char* caption;
        };
        const State states[] = {{c->CheckImageRect, c->FontColor, "完成后关机"},
                                {c->UnCheckImageRect, c->FontColor, "合并为一个"},
                                {c->ActiveCheckImageRect, c->ActiveFontColor, "悬停"},
                                {c->UnEnabledCheckImageRect, c->UnEnabledFontColor, "停用"},
                                {c->GrayedCheckImageRect, c->FontColor, "部分"}};
        int x = 16;
        for (const State& s : states) {
            // Each slot is the box's frame grown to 130 x 20, the state's mark copied unstretched
            // at CheckImageArea and a left-aligned caption from TextArea.Left; five slots 140
            // apart end at 706.
            Grown(*c, c->SkinRect, x, row, 130, 20);
            Copy(c->PictureIndex, s.mark, x + c->CheckImageArea.Left, row + c->CheckImageArea.Top);
            Text({x + c->TextArea.Left, row, x + 130, row + 20}, s.caption, *c, s.color, false);
            x += 140;
        }
        row += 26;
    }
}

void Sheet::Edits(int y) {
    // Each control present moves x on, so a missing one leaves no gap.
    int x = 16;
    if (auto* e = Find<TlxDataSkinEditControl>("edit")) {
        for (const TRect* s : {&e->SkinRect, &e->ActiveSkinRect}) {
            const TRect r = Grown(*e, *s, x, y, 170, 24);
            Text({r.Left + 6, r.Top, r.Right - 4, r.Bottom}, "D:\\视频\\输出", *e, e->FontColor, false);
            x += 180;
        }
    }
    if (auto* c = Find<TlxDataSkinComboBox>("combobox")) {
        // The box's picture carries its button; the text goes where the item does.
        const TRect r = Grown(*c, c->SkinRect, x, y, 200, 24);
        const TlxSkinGeometry g = TlxSkinGeometry::Of(*c);
        // NewClRect is the item area within the grown image, so it is offset by the image's
        // top-left corner.
        const TRect item = CalcSkinSize(g, r.Width(), r.Height()).NewClRect;
        Text({r.Left + item.Left + 2, r.Top + item.Top, r.Left + item.Right, r.Top + item.Bottom},
             "MP4 视频 (*.mp4)", *c, c->FontColor, false);
        x += 210;
    }
    if (auto* e = Find<TlxDataSkinEditControl>("buttonedit")) {
        // At the skin's height, as the edit keeps it: the frame carries the
        // normal button in the part that follows the right edge.
        const int h = e->SkinRect.Height();
        // At a 20-pixel skin height the box is lowered by 2 to sit on the row of 24-high edits;
        // the caption stops at the client area's right edge.
        const TRect r = Grown(*e, e->SkinRect, x, y + (24 - h) / 2, 170, h);
        const TRect text = CalcSkinSize(TlxSkinGeometry::Of(*e), r.Width(), r.Height()).NewClRect;
        Text({r.Left + 6, r.Top, r.Left + text.Right, r.Bottom}, "输出文件夹", *e, e->FontColor, false);
    }
}

void Sheet::ListAndTabs(int y) {
    if (auto* l = Find<TlxDataSkinListBox>("listbox")) {
        const TRect r = Grown(*l, l->SkinRect, 16, y, 220, 132);
        // The client rectangle keeps the skin's right and bottom margins, measured from the skin
        // rectangle's edges.
        const TRect inner{r.Left + l->ClRect.Left, r.Top + l->ClRect.Top,
                          r.Right - (l->SkinRect.Width() - l->ClRect.Right),
                          r.Bottom - (l->SkinRect.Height() - l->ClRect.Bottom)};
        const auto* bar = Find<TlxDataSkinScrollBarControl>("vscrollbar");
        // Without a vertical bar the items take the full inner width.
        const int barWidth = bar ? bar->SkinRect.Width() : 0;
        const char* rows[] = {"iPhone 视频", "安卓手机", "高清 MP4", "DVD 光盘", "音频 MP3", "网页 FLV"};
        int ry = inner.Top + 2;
        for (int i = 0; i < 6; ++i) {
            // Rows are stacked at the heights of their own pictures; the third row shows the
            // focused item and the fifth the hot one.
            const TRect& item = i == 2 ? l->FocusItemRect : i == 4 ? l->ActiveItemRect : l->SItemRect;
            Strip(l->PictureIndex, item, l->ItemLeftOffset, l->ItemRightOffset, inner.Left + 1, ry,
                  inner.Width() - barWidth - 2);
            Text({inner.Left + 1 + l->ItemTextRect.Left, ry, inner.Right - barWidth, ry + item.Height()},
                 rows[i], *l,
                 i == 2   ? l->FocusFontColor
                 : i == 4 ? l->ActiveFontColor
                          : l->FontColor,
                 false);
            ry += item.Height();
        }
        if (bar) {
            const int bx = inner.Right - barWidth, by = inner.Top, bh = inner.Height();
            // The bar's image carries both arrows.
            Grown(*bar, bar->SkinRect, bx, by, barWidth, bh);
            const TRect& t = bar->ThumbRect;
            // The thumb keeps ThumbOffset1 pixels at its top and ThumbOffset2 at its bottom and
            // stretches to 40 high, placed DownButtonRect's height plus 6 below the bar's top.
            Spread(C.ActivePicture(bar->PictureIndex), t, {0, bar->ThumbOffset1}, {0, 0},
                   {0, t.Height() - bar->ThumbOffset2}, {0, 0},
                   {0, bar->ThumbOffset1, t.Width(), t.Height() - bar->ThumbOffset2}, bx,
                   by + bar->DownButtonRect.Height() + 6, t.Width(), 40);
        }
    }
    if (auto* t = Find<TlxDataSkinTabControl>("tab")) {
        const int x = 256, w = 240;
        // The band behind the tabs stretches end to end with no fixed ends.
        Strip(t->PictureIndex, t->TabsBGRect, 0, 0, x, y, w);
        const int th = t->TabRect.Height();
        // A temporary description made from the tab control's body so that Grown sizes the page
        // like any other control.
        TlxDataSkinCustomControl page("page");
        page.PictureIndex = t->PictureIndex;
        page.SkinRect = t->SkinRect;
        page.LTPoint = t->LTPoint, page.RTPoint = t->RTPoint, page.LBPoint = t->LBPoint,
        page.RBPoint = t->RBPoint;
        page.ClRect = t->ClRect;
        page.LeftStretch = page.TopStretch = page.RightStretch = page.BottomStretch = page.StretchEffect =
            true;
        // Starting th - 1 down makes the page overlap the tab row by a pixel, and its height 132 -
        // th + 1 brings its bottom to y + 132, level with the list and group boxes.
        Grown(page, page.SkinRect, x, y + th - 1, w, 132 - th + 1);
        struct Tab {
            const TRect& rect;
            TColor color;
            const char* caption;
        };
        const Tab tabs[] = {{t->ActiveTabRect, t->ActiveFontColor, "视频"},
                            {t->TabRect, t->FontColor, "音频"},
                            {t->MouseInTabRect, t->MouseInFontColor, "字幕"}};
        // Tabs 66 wide, two pixels apart: active, normal and hot.
        int tx = x + 2;
        for (const Tab& tab : tabs) {
            Strip(t->PictureIndex, tab.rect, t->TabLeftOffset, t->TabRightOffset, tx, y, 66);
            Text({tx, y, tx + 66, y + th}, tab.caption, *t, tab.color);
            tx += 68;
        }
        // Page text in the skin's button text colour, left-aligned.
        Text({x + 14, y + th + 12, x + w - 10, y + th + 32}, "分辨率  1280x720", t->FontName, t->FontHeight,
             C.SkinColors()->cBtnText(), false, false);
    }
    if (auto* g = Find<TlxDataSkinPanelControl>("groupbox")) {
        const TRect r = Grown(*g, g->SkinRect, 516, y, 228, 132);
        // The caption goes in CaptionRect, offset from the grown box's corner.
        Text({r.Left + g->CaptionRect.Left, r.Top + g->CaptionRect.Top, r.Right - 8,
              r.Top + g->CaptionRect.Bottom},
             "输出设置", *g, g->FontColor, false);
        if (auto* c = Find<TlxDataSkinCheckRadioControl>("checkbox")) {
            for (int i = 0; i < 2; ++i) {
                const int cy = r.Top + 34 + i * 26;
                // Only the marks are copied, without the check box's frame, 14 pixels in and 3
                // down in each 26-pixel row.
                Copy(c->PictureIndex, i == 0 ? c->CheckImageRect : c->UnCheckImageRect, r.Left + 14, cy + 3);
                // In the flat look's colour, which the program uses.
                Text({r.Left + 34, cy, r.Right - 8, cy + 20}, i == 0 ? "保持宽高比" : "双遍编码", *c,
                     c->FrameFontColor, false);
            }
        }
    }
}

void Sheet::Bars(int y) {
    int x = 16;
    if (auto* h = Find<TlxDataSkinScrollBarControl>("hscrollbar")) {
        // The bar keeps the skin's height and is stretched to 220 wide.
        const int w = 220, bh = h->SkinRect.Height();
        // The bar's image carries both arrows; the near one shown hot.
        Grown(*h, h->SkinRect, x, y, w, bh);
        // The hot image of the down button is copied over the place of the normal one.
        Copy(h->PictureIndex, h->ActiveDownButtonRect, x + h->DownButtonRect.Left, y + h->DownButtonRect.Top);
        const TRect& t = h->ActiveThumbRect;
        // The hot thumb is stretched to 70 wide with ThumbOffset1 and ThumbOffset2 pixels kept at
        // its ends, 60 pixels along the bar.
        Spread(C.ActivePicture(h->PictureIndex), t, {h->ThumbOffset1, 0}, {t.Width() - h->ThumbOffset2, 0},
               {0, 0}, {0, 0}, {h->ThumbOffset1, 0, t.Width() - h->ThumbOffset2, t.Height()}, x + 60, y, 70,
               t.Height());
        x += w + 20;
    }
    if (auto* s = Find<TlxDataSkinSlider>("slider")) {
        TBitmap* p = C.ActivePicture(s->PictureIndex);
        const int w = 160, ry = y + 8;
        const TRect& r = s->HRulerRect;
        // The ruler keeps EdgeSize pixels at each end and stretches to 160.
        Spread(p, r, {s->EdgeSize, 0}, {r.Width() - s->EdgeSize, 0}, {0, 0}, {0, 0},
               {s->EdgeSize, 0, r.Width() - s->EdgeSize, r.Height()}, x, ry, w, r.Height());
        for (int i = 0; i <= 8; ++i)
            Fill({x + 4 + i * (w - 8) / 8, ry + 12, x + 5 + i * (w - 8) / 8, ry + 15}, s->PointsColor);
        // The thumb is copied unstretched 60 pixels along, centred on the ruler's height.
        Copy(s->PictureIndex, s->HThumbRect, x + 60, ry + r.Height() / 2 - s->HThumbRect.Height() / 2);
        x += w + 20;
    }
    for (const char* name : {"vupdown", "hupdown"})
        if (auto* u = Find<TlxDataSkinUpDownControl>(name)) {
            // Up-down pictures are copied at their natural size, 12 pixels apart.
            Copy(u->PictureIndex, u->SkinRect, x, y);
            x += u->SkinRect.Width() + 12;
        }
    if (auto* sp = Find<TlxDataSkinLabelControl>("statuspanel")) {
        // The status panel follows at the current x plus 8.
        const TRect r = Grown(*sp, sp->SkinRect, x + 8, y, 150, 22);
        Text({r.Left + 6, r.Top, r.Right, r.Bottom}, "就绪：共 12 个文件", *sp, sp->FontColor, false);
    }
}

void Sheet::Menu(int x, int y) {
    auto* item = Object<TlxDataSkinMenuItem>("menuitem");
    TBitmap* popup = C.ActivePicture(C.PopupWindow->WindowPictureIndex);
    if (!item || !popup) return;
    const auto& pw = *C.PopupWindow;
    // Room for four items at the normal item height and one divider, plus the popup picture's
    // margins above ItemsRect and below it.
    const int w = 170, h = 4 * item->SkinRect.Height() + item->DividerRect.Height() + pw.ItemsRect.Top +
                           (popup->Height() - pw.ItemsRect.Bottom);
    Spread(popup, {0, 0, popup->Width(), popup->Height()}, pw.LTPoint, pw.RTPoint, pw.LBPoint, pw.RBPoint,
           pw.ItemsRect, x, y, w, h);
    // Items start at ItemsRect.Left and end the picture's right margin short of the menu's right
    // edge.
    const int ix = x + pw.ItemsRect.Left, iw = w - pw.ItemsRect.Left - (popup->Width() - pw.ItemsRect.Right);
    int iy = y + pw.ItemsRect.Top;
    const int picture = item->ActivePictureIndex;
    struct Row {
        const char* caption;
        bool active, divider, check, arrow;
    };
    const Row rows[] = {{"添加文件...", false, false, false, false},
                        {"开始转换", true, false, false, false},
                        {"", false, true, false, false},
                        {"完成后关机", false, false, true, false},
                        {"皮肤", false, false, false, true}};
    for (const Row& r : rows) {
        if (r.divider) {
            // A divider row stretches between DividerLO and DividerRO and advances by its own
            // height.
            Strip(picture, item->DividerRect, item->DividerLO, item->DividerRO, ix, iy, iw);
            iy += item->DividerRect.Height();
            continue;
        }
        // Each item is its band stretched to the item width with ItemLO and ItemRO kept; the
        // second row shows the hot band and its font colour.
        const TRect& band = r.active ? item->ActiveSkinRect : item->SkinRect;
        Strip(picture, band, item->ItemLO, item->ItemRO, ix, iy, iw);
        const int ih = band.Height();
        if (r.check) {
            const TRect& g = item->CheckImageRect;
            // The check glyph is copied at ImageRct.Left, centred in the row's height.
            Copy(picture, g, ix + item->ImageRct.Left, iy + (ih - g.Height()) / 2);
        }
        if (r.arrow) {
            const TRect& g = item->ArrowImageRect;
            // The arrow sits 4 pixels in from the item's right end; the caption stops 20 short of
            // it.
            Copy(picture, g, ix + iw - g.Width() - 4, iy + (ih - g.Height()) / 2);
        }
        Text({ix + item->TextRct.Left, iy, ix + iw - 20, iy + ih}, r.caption, item->FontName,
             item->FontHeight, r.active ? item->ActiveFontColor : item->FontColor, false, false);
        iy += ih;
    }
}

void Sheet::Hint(int x, int y) {
    const auto& hw = *C.HintWindow;
    TBitmap* p = C.ActivePicture(hw.WindowPictureIndex);
    if (!p) return;
    // The hint picture stretched to 150 x 30 with the caption centred on it.
    Spread(p, {0, 0, p->Width(), p->Height()}, hw.LTPoint, hw.RTPoint, hw.LBPoint, hw.RBPoint, hw.ClRect, x,
           y, 150, 30);
    Text({x, y, x + 150, y + 30}, "把文件拖到这里", hw.FontName, hw.FontHeight, hw.FontColor);
}

void Sheet::Form(int y) {
    TBitmap* frame = C.FPicture.get();
    // Nothing is drawn without a frame picture.
    if (!frame || frame->Empty()) return;
    const int x = 16, w = 360, h = 200;
    // The first pass draws the active frame 200 high; the second draws the inactive one 60 high, 8
    // pixels below, and stops after its caption.
    for (int active = 1; active >= 0; --active) {
        // The inactive frame falls back to the active picture when the skin has none of its own.
        TBitmap* p = active || C.FInActivePicture->Empty() ? frame : C.FInActivePicture.get();
        const int fy = active ? y : y + h + 8;
        const int fh = active ? h : 60;
        Spread(p, {0, 0, p->Width(), p->Height()}, C.LTPoint, C.RTPoint, C.LBPoint, C.RBPoint, C.ClRect, x,
               fy, w, fh);
        // grow is how much wider the frame is drawn than its picture; everything measured from the
        // picture's right edge shifts by it. A 200-wide picture drawn 360 wide gives grow = 160.
        const int grow = w - p->Width();
        // Client area: the background picture.
        const TRect client{x + C.ClRect.Left, fy + C.ClRect.Top, x + C.ClRect.Right + grow,
                           fy + fh - (p->Height() - C.ClRect.Bottom)};
        if (TBitmap* bg = C.ActivePicture(C.BGPictureIndex)) Out.Canvas()->StretchDraw(client, bg);
        // Caption buttons from the right end of the buttons area.
        int bx = x + C.ButtonsRect.Right + grow;
        for (const char* name : {"closebutton", "maxbutton", "minbutton", "sysmenubutton"}) {
            auto* b = Object<TlxDataSkinStdButton>(name);
            if (!b) continue;
            // On the active frame the close button shows its hot image and the others their normal
            // one; the inactive frame uses each button's inactive image.
            const TRect& img = active ? (std::string(name) == "closebutton" ? b->ActiveSkinRect : b->SkinRect)
                                      : b->InActiveSkinRect;
            // Buttons go right to left, each centred in ButtonsRect's height with ButtonsOffset
            // between them; after the loop bx lies ButtonsOffset left of the last one, and the
            // caption stops 4 pixels before that.
            bx -= img.Width();
            Copy(b->ActivePictureIndex, img, bx,
                 fy + C.ButtonsRect.Top + (C.ButtonsRect.Height() - img.Height()) / 2);
            bx -= C.ButtonsOffset;
        }
        if (auto* cap = Object<TlxDataSkinCaption>("caption"))
            Text({x + C.CaptionRect.Left + 4, fy + C.CaptionRect.Top, bx - 4, fy + C.CaptionRect.Bottom},
                 active ? "视频转换器 - 12 个文件" : "选项", cap->FontName, cap->FontHeight,
                 active ? cap->ActiveFontColor : cap->FontColor, cap->FontStyle.Contains(fsBold), false);
        // Only the active frame gets a menu bar and client controls.
        if (!active) break;
        // The menu bar.
        int my = client.Top;
        if (auto* bar = Find<TlxDataSkinMainMenuBar>("mainmenubar")) {
            const TRect& r = bar->SkinRect;
            // The bar keeps 2 pixels at each end and stretches across the client width; its item
            // description is looked up by the name the bar holds.
            Strip(bar->PictureIndex, r, 2, 2, client.Left, my, client.Width());
            auto* mi = Object<TlxDataSkinMainMenuBarItem>(bar->MenuBarItem.c_str());
            if (mi) {
                int mx = client.Left + bar->ItemsRect.Left;
                int n = 0;
                for (const char* caption : {"文件", "编辑", "转换", "帮助"}) {
                    // Four items 48 wide at steps of 50; the second shows the hot image and
                    // colour.
                    const TRect& img = n == 1 ? mi->ActiveSkinRect : mi->SkinRect;
                    Strip(mi->ActivePictureIndex, img, mi->ItemLO, mi->ItemRO, mx, my + bar->ItemsRect.Top,
                          48);
                    Text({mx, my + bar->ItemsRect.Top, mx + 48, my + bar->ItemsRect.Top + img.Height()},
                         caption, mi->FontName, mi->FontHeight, n == 1 ? mi->ActiveFontColor : mi->FontColor);
                    mx += 50;
                    ++n;
                }
            }
            // The next row starts under the bar, at the height of its picture.
            my += r.Height();
        }
        // A tool bar and a few controls on the client.
        if (auto* tp = Find<TlxDataSkinPanelControl>("toolpanel")) {
            // A 34-high tool panel under the menu bar with three tool buttons, the first hot.
            Grown(*tp, tp->SkinRect, client.Left, my, client.Width(), 34);
            if (auto* tb = Find<TlxDataSkinButtonControl>("toolbutton")) {
                int tx = client.Left + 4;
                int n = 0;
                for (const char* caption : {"添加", "转换", "停止"}) {
                    const TRect r =
                        Grown(*tb, n == 0 ? tb->ActiveSkinRect : tb->SkinRect, tx, my + 4, 56, 26);
                    Text(r, caption, *tb, tb->FontColor);
                    tx += 60;
                    ++n;
                }
            }
            my += 34;
        }
        if (auto* b = Find<TlxDataSkinButtonControl>("button")) {
            // The OK button sits 96 pixels from the client's right and 34 from its bottom.
            const TRect r = Grown(*b, b->SkinRect, client.Right - 96, client.Bottom - 34, 84, 26);
            Text(r, "确定", *b, b->FontColor);
        }
        if (auto* l = Find<TlxDataSkinLabelControl>("label"))
            Text({client.Left + 10, my + 8, client.Right - 10, my + 28}, "把视频文件拖到窗口中开始。", *l,
                 l->FontColor, false);
    }
}

} // namespace

void RenderContactSheet(const TlxSkinContent& Content, TBitmap& Out) {
    // Top to bottom: buttons at 16, check and radio boxes at 56 and 82, edits at 116, list, tabs
    // and group box at 156 (132 high, to 288), bars at 304, and at 344 the frames at x 16 (360
    // wide), the menu at 400 (170 wide) and the hint at 592 (150 wide).
    Sheet s(Content, Out);
    s.Buttons(16);
    s.Checks(56);
    s.Edits(116);
    s.ListAndTabs(156);
    s.Bars(304);
    s.Form(344);
    s.Menu(400, 344);
    s.Hint(592, 344);
}
