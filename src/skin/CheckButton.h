#pragma once
// Skinned check boxes: a 13 x 13 box picture (strip 208: unchecked, checked) and a one-line
// label, composed once into two looks. A release over the box toggles it, repaints it and
// then reports the click to the parent, which reads the value from checked().
//   CCheckButton  draws on white and paints with the colour key: it sits on any page.
//   CCheckButton2 draws on the prompt's dark ground and paints opaque.
#include <windows.h>

#include "skin/SkinControl.h"
#include "skin/SkinRaster.h"

namespace kestro {

constexpr unsigned short kCheckBoxStripId = 208;
constexpr int kCheckBoxSide = 13;
constexpr int kCheckLabelX = 17;

// How a class of check box is drawn.
struct CheckLook {
    COLORREF fill;
    int boxY;             // the box is at (0, boxY)
    COLORREF labelColour;
    bool labelTransparent;  // glyphs only; otherwise the cells are filled with white
    bool keyed;           // painted with the colour key, else opaque
};

// The value after a release: 1 - (state mod 2).
constexpr int ToggledCheckState(int state) { return 1 - state % 2; }

class CheckButtonBase : public SkinControl {
public:
    // Creates the box, composes both looks with label (drawn now, not kept) and starts checked.
    HWND Create(const ControlArgs& args, const wchar_t* label);

    // 0 unchecked, 1 checked; the value the owning page reads.
    int state() const { return state_; }
    bool checked() const { return state_ == 1; }
    const MemorySurface& look(int index) const { return looks_[index & 1]; }

protected:
    explicit CheckButtonBase(const CheckLook& style) : style_(style) {}
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void composeLooks(const wchar_t* label);
    void paint();

    const CheckLook style_;
    MemorySurface looks_[2];
    int state_ = 0;
};

class CCheckButton : public CheckButtonBase {
public:
    CCheckButton();
};

class CCheckButton2 : public CheckButtonBase {
public:
    CCheckButton2();
};

}  // namespace kestro
