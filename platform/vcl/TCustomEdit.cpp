/*
 * Implements a single-line edit control that keeps its text as UTF-32 characters in FChars, draws
 * that text itself and answers the standard edit messages. Text set by the program goes through
 * OneLine, which folds line breaks into spaces and records the byte span each shown character came
 * from. EditedText uses those spans to rebuild the exact given bytes for unedited parts. Every
 * edit passes through ReplaceSelection and Commit, which remeasure the pixel offsets in FCharX,
 * push the text back to the control, rescroll, move the caret and fire OnChange. A one-step undo
 * buffer holds the previous characters, sources, caret and anchor, and swapping them makes undo
 * also redo.
 */
#include "platform/vcl/TCustomEdit.h"

#include "platform/base/Utf8.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/TClipboard.h"

#include <algorithm>

namespace {

// Word classes for word-wise moves and double clicks: blanks, word
// characters (letters, digits, "_" and every non-ASCII character) and the rest.
int CharClass(char32_t C) {
    // Returns 0 for blanks, 1 for word characters and 2 for anything else; for example "ab, c"
    // gives the classes 1 1 2 0 1.
    if (C == ' ' || C == '\t') return 0;
    if ((C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_' || C >= 0x80)
        return 1;
    return 2;
}

bool KeyIsDown(int VKey) {
    // GetKeyState sets the high bit while the key is held, which makes the short negative.
    return GetKeyState(VKey) < 0;
}

} // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    FTabStop = true;
    FParentColor = false;
    FColor = clWindow;
    FCursor = crIBeam;
    SetBounds(0, 0, 121, 21);
    // MeasureText leaves FCharX holding at least the leading 0, which TextLeft and UpdateLayout
    // read through back() before any text is given.
    MeasureText();
}

// ---- the given text

std::u32string TCustomEdit::OneLine(std::string_view Text, TSources* Sources) {
    // Decodes the text while remembering each character's byte offset. Leading and trailing breaks
    // are cut off into Lead and Trail, and each inner run of breaks becomes one space whose span
    // covers the whole run. Example: "\r\nab\r\n\ncd\n" shows as "ab cd"; Lead covers bytes 0 to
    // 1, the space covers the three break bytes starting at 4, and Trail covers byte 9.
    auto isBreak = [](char32_t c) { return c == '\r' || c == '\n'; };
    std::u32string all;
    std::vector<size_t> starts; // of each character, then the end
    for (size_t pos = 0; pos < Text.size();) {
        starts.push_back(pos);
        all += Utf8Next(Text, pos);
    }
    starts.push_back(Text.size());
    // starts holds one entry more than all, so span(i, all.size()) stays in range; every span made
    // here is marked as taken from the given bytes.
    auto span = [&](size_t From, size_t To) { return TSpan{starts[From], starts[To] - starts[From], true}; };
    size_t b = 0, e = all.size();
    while (b < e && isBreak(all[b]))
        ++b;
    while (e > b && isBreak(all[e - 1]))
        --e;
    std::u32string out;
    TSources sources;
    if (b > 0) sources.Lead = span(0, b);
    if (e < all.size()) sources.Trail = span(e, all.size());
    for (size_t i = b; i < e;) {
        size_t next = i + 1;
        if (isBreak(all[i])) {
            while (next < e && isBreak(all[next]))
                ++next;
            out += U' ';
        } else {
            out += all[i];
        }
        sources.Spans.push_back(span(i, next));
        i = next;
    }
    if (Sources) *Sources = std::move(sources);
    return out;
}

// Each shown character lines up with exactly one entry of FSources.Spans: OneLine pushes one span
// per output character, and case mapping keeps the length.
void TCustomEdit::Give(const std::string& Text) {
    FGiven = Text;
    const std::u32string shown = OneLine(FGiven, &FSources);
    FChars = ApplyCharCase(shown);
    // A character the case changed is no longer what its bytes say.
    for (size_t i = 0; i < FChars.size(); ++i)
        if (FChars[i] != shown[i]) FSources.Spans[i] = {};
    // Undo is dropped because its saved spans point into the old given bytes.
    FUndo.Valid = false;
}

void TCustomEdit::SetText(const std::string& Value) {
    // An equal value is handled here instead of by the base setter. For example, after "a\nb" was
    // given, FText reads "a b" while FGiven keeps the break, so SetText("a b") gives the text
    // again to make the given bytes match.
    if (Value == FText) {
        // Nothing changes for a text that already stands for itself.
        if (FGiven != Value || EditedText() != Value) Give(Value);
        return;
    }
    TWinControl::SetText(Value);
}

// Rebuilds the text as Lead, then for each character its own given bytes or else its UTF-8
// encoding, then Trail. Untouched line breaks and byte sequences therefore come back exactly as
// they were given.
std::optional<std::string> TCustomEdit::EditedText() const {
    // FChars is open to descendants: one that changed it alone gets its text.
    if (FSources.Spans.size() != FChars.size()) return Utf8Encode(FChars);
    const bool malformed = !IsUtf8(FGiven);
    auto bytes = [&](const TSpan& s) { return std::string_view(FGiven).substr(s.Start, s.Length); };
    std::string out(bytes(FSources.Lead));
    for (size_t i = 0; i < FChars.size(); ++i) {
        const TSpan& s = FSources.Spans[i];
        if (s.Given) {
            out += bytes(s);
        } else {
            // When the given bytes were not valid UTF-8, a U+FFFD that lost its span makes the
            // whole result empty instead of being encoded.
            if (malformed && FChars[i] == 0xFFFD) return std::nullopt;
            Utf8Append(out, FChars[i]);
        }
    }
    out += bytes(FSources.Trail);
    return out;
}

// ---- properties

int TCustomEdit::SelStart() const {
    // FAnchor is where the selection began and FCaret where it ends. Either may be the larger, so
    // the start is their minimum and the length their distance.
    return std::min(FAnchor, FCaret);
}

void TCustomEdit::SetSelStart(int Value) {
    SetSelection(Value, Value);
}

int TCustomEdit::SelLength() const {
    return std::abs(FCaret - FAnchor);
}

void TCustomEdit::SetSelLength(int Value) {
    int start = SelStart();
    // A negative length counts as 0, and SetSelection clamps the end to the text length.
    SetSelection(start, start + std::max(Value, 0));
}

std::string TCustomEdit::SelText() const {
    return Utf8Encode(std::u32string_view(FChars).substr(SelStart(), SelLength()));
}

void TCustomEdit::SetSelText(const std::string& Value) {
    // Assigned text is folded to one line first, so its line breaks become spaces.
    ReplaceSelection(OneLine(Value), TEditKind::Other);
}

void TCustomEdit::SelectAll() {
    SetSelection(0, static_cast<int>(FChars.size()));
}

void TCustomEdit::SetHideSelection(bool Value) {
    if (FHideSelection == Value) return;
    FHideSelection = Value;
    Invalidate();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
    if (FCharCase == Value) return;
    FCharCase = Value;
    // Characters that change lose their byte spans, but only while the spans still line up one to
    // one with FChars. The result is then committed like an edit, firing OnChange but leaving the
    // undo buffer as it was.
    std::u32string converted = ApplyCharCase(FChars);
    if (converted != FChars) {
        if (FSources.Spans.size() == FChars.size())
            for (size_t i = 0; i < FChars.size(); ++i)
                if (converted[i] != FChars[i]) FSources.Spans[i] = {};
        FChars = std::move(converted);
        Commit(true);
    }
}

void TCustomEdit::SetPasswordChar(char32_t Value) {
    if (FPasswordChar == Value) return;
    FPasswordChar = Value;
    if (HandleAllocated()) {
        // The window's ES_PASSWORD bit is kept in step because EditStyle reads the live window
        // style whenever a handle exists.
        intptr_t style = GetWindowLongPtr(FHandle, GWL_STYLE);
        SetWindowLongPtr(FHandle, GWL_STYLE,
                         Value ? (style | ES_PASSWORD) : (style & ~intptr_t(ES_PASSWORD)));
    }
    // Widths are remeasured because DisplayText now shows a different glyph at every position.
    MeasureText();
    UpdateLayout();
    Invalidate();
}

void TCustomEdit::SetMaxLength(int Value) {
    // 0 means no limit, since ReplaceSelection trims only when FMaxLength is positive; a negative
    // value becomes 0.
    FMaxLength = std::max(Value, 0);
}

void TCustomEdit::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    if (HandleAllocated()) {
        static const uint32_t styles[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
        // Both alignment bits are cleared first, so the old alignment cannot combine with the new
        // one.
        intptr_t style = GetWindowLongPtr(FHandle, GWL_STYLE) & ~intptr_t(ES_CENTER | ES_RIGHT);
        SetWindowLongPtr(FHandle, GWL_STYLE, style | styles[Value]);
    }
    UpdateLayout();
    Invalidate();
}

std::u32string TCustomEdit::ApplyCharCase(std::u32string S) const {
    for (char32_t& c : S) {
        // Only ASCII letters are mapped. The length never changes, so the spans stay aligned with
        // the characters.
        if (FCharCase == ecUpperCase && c >= 'a' && c <= 'z') c -= 32;
        if (FCharCase == ecLowerCase && c >= 'A' && c <= 'Z') c += 32;
    }
    return S;
}

std::u32string TCustomEdit::DisplayText() const {
    // A password shows one mask character per character, so the FCharX positions still index
    // FChars.
    return FPasswordChar ? std::u32string(FChars.size(), FPasswordChar) : FChars;
}

// ---- the window

void TCustomEdit::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    static const uint32_t styles[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
    Params.Style |= ES_AUTOHSCROLL | styles[FAlignment];
    if (FPasswordChar) Params.Style |= ES_PASSWORD;
    if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
}

void TCustomEdit::CreateWnd() {
    TWinControl::CreateWnd();
    MeasureText();
    // The new window has no caret yet; it is created on WM_SETFOCUS.
    FCaretCreated = false;
}

uint32_t TCustomEdit::EditStyle() const {
    // Without a live window the style is derived from the properties, so layout works before the
    // handle exists.
    if (FHandle && WindowSystemReady()) return static_cast<uint32_t>(GetWindowLongPtr(FHandle, GWL_STYLE));
    static const uint32_t styles[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
    return styles[FAlignment] | (FPasswordChar ? ES_PASSWORD : 0);
}

bool TCustomEdit::EditTransparent() const {
    return FHandle && WindowSystemReady() && (GetWindowLongPtr(FHandle, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
}

TRect TCustomEdit::FormatRect() const {
    // A rectangle set by EM_SETRECTNP wins; otherwise the format rectangle is the client area less
    // the margins.
    if (FHasFormatRect) return FFormatRect;
    TRect r = ClientRect();
    r.Left += FLeftMargin;
    r.Right -= FRightMargin;
    return r;
}

// ---- layout

void TCustomEdit::MeasureText() {
    // Measures on a 1x1 bitmap so that no window or paint context is needed. FCharX[i] becomes the
    // pixel offset before character i; for example, widths 5, 6 and 5 give 0, 5, 11, 16.
    TBitmap scratch(1, 1);
    TCanvas* canvas = scratch.Canvas();
    canvas->SetFont(FFont);
    HDC dc = canvas->Handle();
    std::vector<int> ends;
    GetTextExtentExPoint(dc, DisplayText(), ends, nullptr);
    FCharX.assign(1, 0);
    FCharX.insert(FCharX.end(), ends.begin(), ends.end());
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    FLineHeight = tm.tmHeight;
}

// Alignment applies only when the text plus the caret pixel fits. Otherwise the text is
// left-aligned and shifted by FScrollX. Example: with a width of 100 and 40 pixels of text, right
// alignment puts the text at Left + 59 and centring at Left + 30.
int TCustomEdit::TextLeft() {
    TRect r = FormatRect();
    const int w = FCharX.back();
    // The caret after the last character needs one pixel of its own.
    if (w + 1 <= r.Width()) {
        uint32_t style = EditStyle();
        if (style & ES_RIGHT) return r.Right - 1 - w;
        if (style & ES_CENTER) return r.Left + r.Width() / 2 - w / 2;
    }
    return r.Left - FScrollX;
}

int TCustomEdit::TextX(int Pos) {
    // The clamp keeps out-of-range positions at the ends of the text.
    return TextLeft() + FCharX[std::clamp(Pos, 0, static_cast<int>(FCharX.size()) - 1)];
}

int TCustomEdit::CaretX() {
    return TextX(FCaret);
}

void TCustomEdit::UpdateLayout() {
    TRect r = FormatRect();
    const int w = FCharX.back();
    // room keeps one pixel free for the caret. Example: with room 99, 150 pixels of text and the
    // caret at 120 while FScrollX is 0, FScrollX becomes 21; it can reach at most 150 - 99 = 51.
    const int room = std::max(r.Width() - 1, 0);
    if (w <= room) {
        FScrollX = 0;
        return;
    }
    // Scroll just far enough to show the caret, never past the end of the text.
    const int cx = FCharX[std::clamp(FCaret, 0, static_cast<int>(FCharX.size()) - 1)];
    if (cx - FScrollX > room) FScrollX = cx - room;
    if (cx < FScrollX) FScrollX = cx;
    FScrollX = std::clamp(FScrollX, 0, w - room);
}

void TCustomEdit::UpdateCaret() {
    // Only a focused control with a created caret moves it, and x is clamped into the format
    // rectangle, at most to its last pixel.
    if (!FCaretCreated || !Focused()) return;
    TRect r = FormatRect();
    int x = CaretX();
    SetCaretPos(std::clamp(x, r.Left, std::max(r.Left, r.Right - 1)), r.Top);
}

// Picks the character boundary nearest X, keeping the earlier one on a tie. With boundaries 0, 5
// and 11, X = 8 is 3 pixels from both 5 and 11 and gives 1.
int TCustomEdit::PositionAt(int X) {
    const int left = TextLeft();
    int best = 0;
    for (int i = 1; i < static_cast<int>(FCharX.size()); ++i)
        if (std::abs(left + FCharX[i] - X) < std::abs(left + FCharX[best] - X)) best = i;
    return best;
}

// Skips the blanks left of Pos, then the run of one class before them; in "ab  cd", starting from
// 4 it returns 0.
int TCustomEdit::WordStart(int Pos) const {
    int p = Pos;
    while (p > 0 && CharClass(FChars[p - 1]) == 0)
        --p;
    if (p > 0) {
        int k = CharClass(FChars[p - 1]);
        while (p > 0 && CharClass(FChars[p - 1]) == k)
            --p;
    }
    return p;
}

// Skips the run of Pos's class, unless that class is blank, then the blanks after it, landing at
// the next word; in "ab  cd", starting from 0 it returns 4.
int TCustomEdit::WordEnd(int Pos) const {
    const int n = static_cast<int>(FChars.size());
    int p = Pos;
    if (p < n) {
        int k = CharClass(FChars[p]);
        if (k != 0)
            while (p < n && CharClass(FChars[p]) == k)
                ++p;
        while (p < n && CharClass(FChars[p]) == 0)
            ++p;
    }
    return p;
}

// ---- editing

void TCustomEdit::SetSelection(int Anchor, int Caret) {
    // Clamps both ends to 0 through the length and resets FLastEdit, so the next typed character
    // starts a new undo step.
    const int n = static_cast<int>(FChars.size());
    FAnchor = std::clamp(Anchor, 0, n);
    FCaret = std::clamp(Caret, 0, n);
    FLastEdit = TEditKind::Other;
    UpdateLayout();
    UpdateCaret();
    Invalidate();
}

// Case mapping and the length limit apply before anything changes. With FMaxLength 10, 8
// characters and 2 of them selected, room is 4, so pasting 6 characters keeps the first 4.
bool TCustomEdit::ReplaceSelection(std::u32string Chars, TEditKind Kind) {
    Chars = ApplyCharCase(std::move(Chars));
    const int s = SelStart(), len = SelLength();
    if (FMaxLength > 0) {
        int room = FMaxLength - (static_cast<int>(FChars.size()) - len);
        if (static_cast<int>(Chars.size()) > room) Chars.resize(static_cast<size_t>(std::max(room, 0)));
    }
    // With nothing to insert and nothing to delete there is no undo entry and no change event, and
    // the call returns false.
    if (Chars.empty() && len == 0) return false;
    // Characters typed one after another are undone together.
    if (!(Kind == TEditKind::Typing && FLastEdit == TEditKind::Typing && len == 0))
        FUndo = {true, FChars, FSources, FCaret, FAnchor};
    const bool whole = s == 0 && len == static_cast<int>(FChars.size());
    // Spans follow the edit only while they line up with FChars: the replaced spans are erased and
    // each inserted character gets an empty span.
    if (FSources.Spans.size() == FChars.size()) {
        auto at = FSources.Spans.begin() + s;
        FSources.Spans.insert(FSources.Spans.erase(at, at + len), Chars.size(), TSpan{});
    }
    // Line breaks that show at neither end go with the whole text only.
    if (whole) FSources.Lead = FSources.Trail = {};
    FChars.replace(static_cast<size_t>(s), static_cast<size_t>(len), Chars);
    // Afterwards the caret sits right after the inserted text, with no selection.
    FCaret = FAnchor = s + static_cast<int>(Chars.size());
    Commit(true);
    FLastEdit = Kind;
    return true;
}

void TCustomEdit::Commit(bool TextChanged) {
    MeasureText();
    if (TextChanged) {
        // FSettingText marks the update as coming from the edit itself, so a CM_TEXTCHANGED
        // arriving during the call skips the branch in Dispatch that re-gives the text. The catch
        // clears the flag again if the setter throws.
        FSettingText = true;
        try {
            TControl::SetText(Utf8Encode(FChars));
        } catch (...) {
            FSettingText = false;
            throw;
        }
        FSettingText = false;
    }
    UpdateLayout();
    UpdateCaret();
    Invalidate();
    // Change fires last, after layout, caret and repaint have caught up.
    if (TextChanged) Change();
}

void TCustomEdit::Change() {
    if (OnChange) {
        TKeepAlive alive(this);
        OnChange(this);
    }
}

void TCustomEdit::KeyDownDefault(uint16_t Key) {
    const bool shift = KeyIsDown(VK_SHIFT), ctrl = KeyIsDown(VK_CONTROL);
    const int n = static_cast<int>(FChars.size());
    // With Shift the anchor stays and only the caret moves, growing the selection; without Shift
    // both ends go to Pos.
    auto moveTo = [&](int Pos) { SetSelection(shift ? FAnchor : Pos, Pos); };
    switch (Key) {
    case VK_LEFT:
    case VK_UP:
        // Ctrl moves by word. Without Shift, an existing selection collapses to its start;
        // otherwise the caret moves one character and SetSelection clamps it. Up and Down act like
        // Left and Right on one line.
        if (ctrl)
            moveTo(WordStart(FCaret));
        else if (!shift && FAnchor != FCaret)
            moveTo(SelStart());
        else
            moveTo(FCaret - 1);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (ctrl)
            moveTo(WordEnd(FCaret));
        else if (!shift && FAnchor != FCaret)
            moveTo(SelStart() + SelLength());
        else
            moveTo(FCaret + 1);
        break;
    case VK_HOME:
        moveTo(0);
        break;
    case VK_END:
        moveTo(n);
        break;
    case VK_DELETE:
        if (shift) {
            // Shift+Delete cuts, while Ctrl+Insert copies and Shift+Insert pastes below.
            Perform(WM_CUT);
        } else if (!FReadOnly) {
            // With no selection, the character after the caret is selected first so that
            // ReplaceSelection removes it.
            if (FAnchor == FCaret && FCaret < n) {
                FAnchor = FCaret + 1;
            }
            ReplaceSelection({}, TEditKind::Other);
        }
        break;
    case VK_INSERT:
        if (ctrl)
            Perform(WM_COPY);
        else if (shift)
            Perform(WM_PASTE);
        break;
    }
}

void TCustomEdit::CharDefault(char32_t Ch) {
    switch (Ch) {
    case 8: // Backspace
        if (FReadOnly) return;
        // Backspace selects the character before the caret in the same way.
        if (FAnchor == FCaret && FCaret > 0) FAnchor = FCaret - 1;
        ReplaceSelection({}, TEditKind::Other);
        return;
    case 1:
        SelectAll();
        return; // Ctrl+A
    case 3:
        Perform(WM_COPY);
        return; // Ctrl+C
    case 22:
        Perform(WM_PASTE);
        return; // Ctrl+V
    case 24:
        Perform(WM_CUT);
        return; // Ctrl+X
    case 26:
        Perform(WM_UNDO);
        return; // Ctrl+Z
    }
    // Other control characters and DEL are ignored, and so is everything when the edit is
    // read-only; printable characters go in as Typing so they undo together.
    if (Ch < 32 || Ch == 127 || FReadOnly) return;
    ReplaceSelection(std::u32string(1, Ch), TEditKind::Typing);
}

void TCustomEdit::MouseDefault(TMessage& Message) {
    const int x = LParamToPoint(Message.LParam).X;
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: {
        // The flag is set before SetFocus so that DoEnter sees a click and does not select all.
        FMouseSelecting = true;
        if (!Focused() && CanFocus()) SetFocus();
        int pos = PositionAt(x);
        SetSelection(KeyIsDown(VK_SHIFT) ? FAnchor : pos, pos);
        break;
    }
    case WM_LBUTTONDBLCLK: {
        FMouseSelecting = false;
        const int n = static_cast<int>(FChars.size());
        if (n == 0) break;
        // The character at the click, or the last one for a click past the end, sets the class,
        // and the selection grows both ways over its run.
        int p = std::min(PositionAt(x), n - 1);
        const int k = CharClass(FChars[p]);
        int s = p, e = p;
        while (s > 0 && CharClass(FChars[s - 1]) == k)
            --s;
        while (e < n && CharClass(FChars[e]) == k)
            ++e;
        SetSelection(s, e);
        break;
    }
    case WM_MOUSEMOVE:
        if (FMouseSelecting) SetSelection(FAnchor, PositionAt(x));
        break;
    case WM_LBUTTONUP:
        FMouseSelecting = false;
        break;
    }
}

void TCustomEdit::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        Message.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        if (EditStyle() & ES_MULTILINE) Message.Result |= DLGC_WANTALLKEYS;
        return;
    case WM_KEYDOWN:
        KeyDownDefault(static_cast<uint16_t>(Message.WParam));
        return;
    case WM_CHAR:
        CharDefault(static_cast<char32_t>(Message.WParam));
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        MouseDefault(Message);
        break;
    case WM_SETFOCUS:
        // A caret one pixel wide and one line tall is created each time focus arrives and
        // destroyed when focus leaves.
        FCaretCreated = CreateCaret(FHandle, 1, FLineHeight);
        UpdateCaret();
        ShowCaret(FHandle);
        Invalidate();
        break;
    case WM_KILLFOCUS:
        if (FCaretCreated) DestroyCaret();
        FCaretCreated = false;
        // Losing focus also ends any drag selection.
        FMouseSelecting = false;
        Invalidate();
        break;
    case WM_CUT:
        // A password is never handed out.
        if (FReadOnly || FPasswordChar || FAnchor == FCaret) return;
        Clipboard().SetAsText(SelText());
        ReplaceSelection({}, TEditKind::Other);
        return;
    case WM_COPY:
        if (!FPasswordChar && FAnchor != FCaret) Clipboard().SetAsText(SelText());
        return;
    case WM_PASTE: {
        if (FReadOnly) return;
        // Clipboard text is folded to one line, and an empty result changes nothing.
        std::u32string text = OneLine(Clipboard().AsText());
        if (!text.empty()) ReplaceSelection(std::move(text), TEditKind::Other);
        return;
    }
    case WM_CLEAR:
        if (!FReadOnly && FAnchor != FCaret) ReplaceSelection({}, TEditKind::Other);
        return;
    case WM_UNDO:
    case EM_UNDO: {
        // A result of 0 reports that nothing was undone.
        if (FReadOnly || !FUndo.Valid) {
            Message.Result = 0;
            return;
        }
        // Undoing again redoes.
        TUndo current{true, FChars, FSources, FCaret, FAnchor};
        FChars = FUndo.Chars;
        FSources = FUndo.Sources;
        FCaret = FUndo.Caret;
        FAnchor = FUndo.Anchor;
        FUndo = current;
        FLastEdit = TEditKind::Other;
        Commit(true);
        Message.Result = 1;
        return;
    }
    case EM_CANUNDO:
        Message.Result = FUndo.Valid ? 1 : 0;
        return;
    case EM_EMPTYUNDOBUFFER:
        FUndo.Valid = false;
        return;
    case EM_GETSEL:
        Message.Result = MakeLParam(SelStart(), SelStart() + SelLength());
        return;
    case EM_SETSEL: {
        const int n = static_cast<int>(FChars.size());
        // An end below 0 means the end of the text, so (0, -1) selects everything; other
        // out-of-range values are clamped by SetSelection.
        int a = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        int c = static_cast<int>(Message.LParam);
        if (a < 0) a = c = FCaret; // -1: no selection, caret kept
        if (c < 0) c = n;
        SetSelection(a, c);
        return;
    }
    case EM_SETMARGINS:
        if (Message.WParam & EC_LEFTMARGIN)
            FLeftMargin = std::max(LoPart(static_cast<uint64_t>(Message.LParam)), 0);
        if (Message.WParam & EC_RIGHTMARGIN)
            FRightMargin = std::max(HiPart(static_cast<uint64_t>(Message.LParam)), 0);
        UpdateLayout();
        Invalidate();
        return;
    case EM_GETMARGINS:
        Message.Result = MakeLParam(FLeftMargin, FRightMargin);
        return;
    case EM_SETRECTNP:
        // A null rectangle goes back to the client area less the margins.
        FHasFormatRect = Message.LParam != 0;
        if (FHasFormatRect) FFormatRect = *reinterpret_cast<const TRect*>(Message.LParam);
        UpdateLayout();
        Invalidate();
        return;
    case EM_GETRECT:
        // The rectangle is written only when a buffer is given.
        if (Message.LParam) *reinterpret_cast<TRect*>(Message.LParam) = FormatRect();
        return;
    }
    TWinControl::DefaultHandler(Message);
}

void TCustomEdit::DoEnter() {
    // Entered by the keyboard (or the program), the whole text is selected;
    // a click places the caret instead.
    if (FAutoSelect && !FMouseSelecting) SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        // FText is then rewritten to the shown one-line text, so a given "a\nb" leaves FText as "a
        // b" while FGiven keeps the break for EditedText. OnChange fires for program-set text too.
        if (!FSettingText) {
            // The program set the text: caret to the start, nothing to undo.
            Give(FText);
            FText = Utf8Encode(FChars);
            FCaret = FAnchor = 0;
            FScrollX = 0;
            FLastEdit = TEditKind::Other;
            MeasureText();
            TWinControl::Dispatch(Message);
            UpdateLayout();
            UpdateCaret();
            Change();
            return;
        }
        break;
    case CM_FONTCHANGED:
        // Widths and line height are remeasured, and a focused control's caret is recreated at the
        // new height.
        MeasureText();
        TWinControl::Dispatch(Message);
        UpdateLayout();
        if (FCaretCreated && Focused()) {
            FCaretCreated = CreateCaret(FHandle, 1, FLineHeight);
            UpdateCaret();
            ShowCaret(FHandle);
        }
        return;
    }
    TWinControl::Dispatch(Message);
}

// ---- painting

void TCustomEdit::WMEraseBkgnd(TMessage& Message) {
    // PaintWindow paints every pixel (or the parent's picture when transparent).
    Message.Result = 1;
}

void TCustomEdit::PaintBackground(HDC DC, const TRect& Client) {
    if (EditTransparent()) {
        if (FParent) {
            // Whatever the parent paints beneath the edit shows through.
            int saved = SaveDC(DC);
            // Shifting the viewport by the edit's position lets the parent paint in its own
            // coordinates into this context.
            OffsetViewportOrgEx(DC, -FLeft, -FTop, nullptr);
            FParent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
            FParent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
            RestoreDC(DC, saved);
        }
        return;
    }
    HBRUSH brush = CreateSolidBrush(ColorToRGB(FColor));
    FillRect(DC, Client, brush);
    DeleteObject(brush);
}

// The whole text is drawn once, then the selected part is drawn again over a highlight box. The
// selection shows while focused, or always when HideSelection is off.
void TCustomEdit::PaintWindow(HDC DC) {
    PaintBackground(DC, ClientRect());
    const TRect r = FormatRect();
    const std::u32string shown = DisplayText();
    // An empty text leaves only the background.
    if (shown.empty()) return;
    int saved = SaveDC(DC);
    IntersectClipRect(DC, r.Left, r.Top, r.Right, r.Bottom);
    TCanvas canvas(DC);
    canvas.SetFont(FFont);
    if (!Enabled()) canvas.Font()->SetColor(clGrayText);
    canvas.Brush()->SetStyle(bsClear);
    const int left = TextLeft();
    canvas.TextOut(left, r.Top, Utf8Encode(shown));
    if (FAnchor != FCaret && (Focused() || !FHideSelection)) {
        const int s = SelStart(), e = s + SelLength();
        TRect sel{left + FCharX[s], r.Top, left + FCharX[e], r.Top + FLineHeight};
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(clHighlight);
        canvas.Font()->SetColor(clHighlightText);
        canvas.TextRect(sel, sel.Left, r.Top, Utf8Encode(std::u32string_view(shown).substr(s, e - s)));
    }
    // The canvas is detached from the borrowed context before the saved state is restored.
    canvas.SetHandle(nullptr);
    RestoreDC(DC, saved);
}
