#pragma once

#include "platform/gdi/TBitmap.h"
#include "skin/controls/TlxButtonProperties.h"
#include "skin/controls/TlxSkinButtonFaces.h"
#include "skin/controls/TlxSkinCustomControl.h"
#include "skin/engine/ButtonLayout.h"
#include "skin/engine/SkinTypes.h"

#include <functional>
#include <memory>

class TCanvas;
class TCustomForm;
class TlxLayerManager;

// The windowed push button drawn from the description named by SkinDataName
// ("button"): five state images, a cross-fade between the normal and the hot
// image, a frame animation, a glow layer around it while the pointer is over
// it, repeated clicks while held, groups of toggling buttons, and the form's
// default and cancel button. Without a description it draws a flat built-in
// look.
//
// Input and focus handlers change FButton (the state all skinned buttons
// share) and FActive and nothing else; Paint reads Look() and hands it to the
// skinned or the built-in drawing routine.
class TlxSkinButton : public TlxSkinCustomControl,
                      public TlxButtonProperties,
                      protected TlxSkinButtonFaces,
                      private TlxButtonState::THost {
public:
    explicit TlxSkinButton(TComponent* AOwner);
    ~TlxSkinButton() override;

    // The colour a disabled caption is drawn in: the skin's, or the built-in
    // look's grey. A glyph drawn for the disabled state takes it too.
    TColor DisabledCaptionColor() const { return Skinned() ? DisabledFontColor : clBtnShadow; }

    // Performs the click: the form's modal result, then OnClick or the action.
    void ButtonClick() override;
    void ShowLayer();
    void HideLayer();

    // A group button cannot take the focus.
    void SetGroupIndex(int Value);
    bool CanFocused() const { return FCanFocused; }
    // Also sets TabStop.
    void SetCanFocused(bool Value);
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int Value) { FModalResult = Value; }
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value);
    bool AlwaysShowLayeredFrame() const { return FAlwaysShowGlowFrame; }
    void SetAlwaysShowLayeredFrame(bool Value) { FAlwaysShowGlowFrame = Value; }
    bool SpaceSupport() const { return FSpaceSupport; }
    void SetSpaceSupport(bool Value) { FSpaceSupport = Value; }

    bool Active() const { return FActive; }
    bool LayerVisible() const;
    // The look Paint draws for the current state (after a lookup).
    TlxButtonLook Look() const;

    void ChangeSkinData() override;
    void BeforeChangeSkinData() override;

protected:
    // The image of one state: background from rectangle R of the picture,
    // then the focus rectangle, OnPaint and the content.
    virtual void CreateButtonImage(TBitmap& B, const TRect& R, bool IsDown, bool IsActive);

    void GetSkinData() override;
    void CalcSize(int& W, int& H) override;
    void DrawControl() override;
    void CreateControlDefaultImage(TBitmap& B) override;
    void CreateControlSkinImage(TBitmap&) override {}
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyUp(uint16_t& Key, TShiftState Shift) override;
    // Besides the framework's properties, an empty glyph takes the action's image.
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

    bool EffectsOn() const override;
    bool MorphOn() const override { return EffectsOn() && Morphing; }
    bool FocusedHot() const override { return FCanFocused && Focused(); }
    // The pressed row of the looks.
    bool ShowsPressed() const;

    // Copies of the description besides the faces.
    TRect FocusedSkinRect;
    bool ShowFocus = false;
    int GlowLayerPictureIndex = -1, GlowLayerMaskPictureIndex = -1;
    int GlowLayerOffsetLeft = 0, GlowLayerOffsetRight = 0, GlowLayerOffsetTop = 0, GlowLayerOffsetBottom = 0;
    int GlowLayerShowOffsetX = 0, GlowLayerShowOffsetY = 0, GlowLayerAlphaBlendValue = 0;

    bool FActive = false;

private:
    // What the shared state asks of this button.
    void LookUpDescription() override { GetSkinData(); }
    bool DrawsSkin() const override { return Skinned(); }
    bool CanFade() const override { return MorphOn() && Skinned(); }
    bool HasAnimation() const override { return Skinned() && EffectsOn() && !AnimateSkinRect.IsEmpty(); }
    int AnimationFrames() const override { return FrameCount; }
    int AnimationInterval() const override { return AnimateInterval; }
    // Window timers of the button's own window, numbered from 1.
    bool StartStateTimer(TlxButtonState::TTimerKind Kind, uint32_t Ms) override;
    void StopStateTimer(TlxButtonState::TTimerKind Kind) override;
    TlxButtonState* GroupPeer(TControl* Control) override;

    void PointerEntered() override;
    void PointerLeft() override;
    void FocusChanged(TControl* Sender);
    bool DialogKey(uint16_t Key);
    bool DialogChar(char32_t Key);
    void DrawContent(TCanvas& C, const TRect& R, bool IsDown, bool IsActive, bool PressOffset,
                     int GlyphIndex);
    void DrawMorph(TCanvas& C);
    void PaintSkinned();
    // The glow picture Index grown to the button's size; false for none.
    bool GlowPicture(int Index, TBitmap& Out);

    bool FAlwaysShowGlowFrame = false;
    std::unique_ptr<TlxLayerManager> FLayerManager;
    bool FSpaceSupport = true;
    bool FUseSkinSize = true;
    bool FDefault = false;
    bool FCancel = false;
    int FModalResult = 0;
    bool FClicksDisabled = false;
    bool FCanFocused = true;
    // The normal (Hot false) or hot face, with a running animation's frame.
    TRect Face(bool Hot) const;
};
