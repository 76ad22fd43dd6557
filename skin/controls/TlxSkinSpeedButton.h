#pragma once

#include "platform/gdi/TBitmap.h"
#include "platform/vcl/TComponentRef.h"
#include "platform/vcl/TImageList.h"
#include "skin/controls/TlxButtonProperties.h"
#include "skin/controls/TlxGraphicFocus.h"
#include "skin/controls/TlxGraphicSkinCustomControl.h"
#include "skin/controls/TlxSkinButtonFaces.h"
#include "skin/controls/TlxSkinImagesMenu.h"
#include "skin/engine/ButtonLayout.h"

class TTimer;

// The windowless tool button drawn from the description named by
// SkinDataName ("toolbutton"): the push button's state images, cross-fade,
// frame animation, repeat and groups, without focus or glow. It can be flat
// (and then transparent on its parent), takes its image from the lists of a
// skinned tool bar it sits on, and switches its width with ShowCaption.
//
// Mouse handlers change FButton (the state all skinned buttons share) and
// nothing else; Paint reads Look() and hands it to the skinned or the
// built-in drawing routine.
class TlxSkinSpeedButton : public TlxGraphicSkinCustomControl,
                           public TlxButtonProperties,
                           protected TlxSkinButtonFaces,
                           private TlxButtonState::THost {
public:
    explicit TlxSkinSpeedButton(TComponent* AOwner);
    ~TlxSkinSpeedButton() override;

    // The colour a disabled caption is drawn in: the skin's, or the built-in
    // look's grey. A glyph drawn for the disabled state takes it too.
    TColor DisabledCaptionColor() const { return Skinned() ? DisabledFontColor : clBtnShadow; }

    // Performs the click: OnClick, else the action.
    void ButtonClick() override;

    void SetGroupIndex(int Value) { FButton.SetGroupIndex(Value); }
    bool Flat() const { return FFlat; }
    // A flat button is transparent.
    void SetFlat(bool Value);
    // True when the control style lacks csOpaque.
    bool Transparent() const { return !ControlStyle().Contains(csOpaque); }
    void SetTransparent(bool Value);
    bool ShowCaption() const { return FShowCaption; }
    // Takes WidthWithCaption or WidthWithoutCaption when both are set.
    void SetShowCaption(bool Value);
    int WidthWithCaption() const { return FWidthWithCaption; }
    void SetWidthWithCaption(int Value) { FWidthWithCaption = Value; }
    int WidthWithoutCaption() const { return FWidthWithoutCaption; }
    void SetWidthWithoutCaption(int Value) { FWidthWithoutCaption = Value; }
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value);
    // A colour bar under the glyph or caption.
    bool DrawColorMarker() const { return FDrawColorMarker; }
    void SetDrawColorMarker(bool Value);
    TColor ColorMarkerValue() const { return FColorMarkerValue; }
    void SetColorMarkerValue(TColor Value);
    // An images menu whose chosen item the button shows: its picture with
    // UseImagesMenuImage, and also its caption with UseImagesMenuCaption. A
    // new choice in the menu repaints the button.
    TlxSkinImagesMenu* SkinImagesMenu() const { return FSkinImagesMenu.Get(); }
    void SetSkinImagesMenu(TlxSkinImagesMenu* Value);
    bool UseImagesMenuImage() const { return FUseImagesMenuImage; }
    void SetUseImagesMenuImage(bool Value);
    bool UseImagesMenuCaption() const { return FUseImagesMenuCaption; }
    void SetUseImagesMenuCaption(bool Value);

    // The look Paint draws for the current state (after a lookup).
    TlxButtonLook Look() const;

    // Tab reaches the button (off by default): a window of its own takes
    // the keyboard focus for it (TGraphicTabStop); the button then shows a
    // focus rectangle, and Space or Enter is its click.
    bool TabStop() const { return FFocus.TabStop(); }
    void SetTabStop(bool Value) { FFocus.SetTabStop(Value); }
    bool KeyboardFocused() const { return FFocus.Focused(); }
    // The window that takes the focus for the button; nullptr without TabStop.
    TGraphicTabStop* TabStopWindow() const { return FFocus.Window(); }

    void ChangeSkinData() override;
    void SetParent(TWinControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    // Besides the framework's properties, an empty glyph takes the action's image.
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    // The normal (Hot false) or hot face, with a running animation's frame.
    TRect Face(bool Hot) const;
    // The image of one state: background from rectangle R of the picture,
    // then OnPaint and the content.
    virtual void CreateButtonImage(TBitmap& B, const TRect& R, bool IsDown, bool IsActive);

    void DrawControl() override;
    void CreateControlDefaultImage(TBitmap& B) override;
    void CreateControlSkinImage(TBitmap&) override {}
    void GetSkinData() override;
    void CalcSize(int& W, int& H) override;
    void Dispatch(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    virtual void MouseEnter();
    virtual void MouseLeave();

    // Space or Enter while the button has the keyboard focus.
    virtual void KeyboardClick() { ButtonClick(); }

    bool EffectsOn() const override;
    // A transparent button has no background to fade.
    bool MorphOn() const override { return EffectsOn() && Morphing && !Transparent(); }
    // Down, and the pointer over it or grouped.
    virtual bool ShowsPressed() const {
        return FButton.Down() && (FButton.MouseIn() || FButton.GroupIndex() != 0);
    }
    // The caption drawn: empty while ShowCaption is off.
    std::string ShownCaption() const { return FShowCaption ? Caption() : std::string(); }
    // The content of a state in R: the tool bar's or the own image, else the
    // glyph.
    virtual void DrawContent(TCanvas& C, const TRect& R, bool IsDown, bool IsActive, bool PressOffset,
                             int GlyphIndex);
    // The caption font and colour of a state, OnPaint and the content in R.
    void DrawFace(TCanvas& C, const TRect& R, bool IsDown, bool IsActive);
    // The built-in background in R: pressed, hot, framed, or (flat) the
    // button face when opaque and nothing when transparent.
    void DrawDefaultBackground(TCanvas& C, const TRect& R, bool Pressed, bool Hot);
    // The same in the built-in look, from FDown and FMouseIn; Pressed moves
    // the content by a pixel.
    void DrawDefaultFace(TCanvas& C, const TRect& R, bool Pressed);
    // The idle transparent look: the content straight on the parent, no
    // background, no press offset.
    virtual void PaintTransparent();
    // That content in R, in the font and colour of the idle look.
    void PaintTransparentContent(const TRect& R);
    // The bitmap pipeline: the image of Look() drawn in one blit.
    void PaintImage();

private:
    // What the shared state asks of this button.
    void LookUpDescription() override { GetSkinData(); }
    bool DrawsSkin() const override { return Skinned(); }
    // The fade shows on an opaque skinned button.
    bool CanFade() const override { return MorphOn() && Skinned() && !Transparent(); }
    bool HasAnimation() const override {
        return Skinned() && EffectsOn() && !AnimateSkinRect.IsEmpty() && !FFlat;
    }
    int AnimationFrames() const override { return FrameCount; }
    int AnimationInterval() const override { return AnimateInterval; }
    bool StartStateTimer(TlxButtonState::TTimerKind Kind, uint32_t Ms) override;
    void StopStateTimer(TlxButtonState::TTimerKind Kind) override;
    TlxButtonState* GroupPeer(TControl* Control) override;
    // Enter and leave are not followed while disabled: the hot state would
    // outlive the pointer.
    void PointerEntered() override {
        if (Enabled()) MouseEnter();
    }
    void PointerLeft() override {
        if (Enabled()) MouseLeave();
    }
    bool DialogChar(char32_t Key);
    void DrawMorph(TCanvas& C);

    TComponentRef<TlxSkinImagesMenu> FSkinImagesMenu{this, [this] { Invalidate(); }};
    bool FUseImagesMenuImage = false;
    bool FUseImagesMenuCaption = false;
    bool FDrawColorMarker = false;
    TColor FColorMarkerValue = 0;
    bool FUseSkinSize = true;
    bool FFlat = false;
    bool FShowCaption = true;
    int FWidthWithCaption = 0;
    int FWidthWithoutCaption = 0;

    // The shared state's three timers (by TlxButtonState::TTimerKind) live
    // as long as the button; each runs while enabled.
    TTimer* FTimers[3];
    TlxGraphicFocus FFocus{this, [this] { KeyboardClick(); }};
};
