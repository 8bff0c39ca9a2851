#pragma once
// A text link: one fixed green caption drawn on the key colour, so only the glyphs show.
#include <windows.h>

#include "skin/SkinControl.h"
#include "skin/SkinRaster.h"

namespace kestro {

// "许可协议" (the licence agreement)
constexpr wchar_t kTextButtonCaption[] = L"\u8BB8\u53EF\u534F\u8BAE";
constexpr COLORREF kTextButtonColour = RGB(90, 160, 90);

class CTextButton : public SkinControl {
public:
    // Creates the link and draws its caption once. unused is only handed to the window
    // creation, as the creation parameter.
    HWND Create(const ControlArgs& args, void* unused = nullptr);

    const MemorySurface& surface() const { return caption_; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void composeCaption();

    MemorySurface caption_;
};

}  // namespace kestro
