/*
 * Tests the resource wrappers: SelectionGuard selects a GDI object into a device context and puts
 * the previous one back on destruction, ComPtr owns one COM reference and transfers it on move,
 * and LoadSystemLibrary loads DLLs from the system folder only, alongside the Msimg32 function
 * table and common-control start-up.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <unknwn.h>

#include "platform/Gdi.h"
#include "platform/SystemLibrary.h"
#include "platform/UniqueHandle.h"

namespace kestro {
namespace {

// The previous brush must be back in the DC before the owned brush is deleted, because a selected
// brush is not deleted; GetObjectType returning 0 shows the deletion happened.
TEST(SelectionGuard, PutsThePreviousObjectBackSoTheOwnedOneCanBeDeleted) {
    UniqueHdc dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    HGDIOBJ original = GetCurrentObject(dc.get(), OBJ_BRUSH);
    UniqueGdiObject<HBRUSH> brush(CreateSolidBrush(RGB(1, 2, 3)));
    {
        SelectionGuard guard(dc.get(), brush.get());
        EXPECT_TRUE(guard.selected());
        EXPECT_EQ(brush.get(), GetCurrentObject(dc.get(), OBJ_BRUSH));
    }
    EXPECT_EQ(original, GetCurrentObject(dc.get(), OBJ_BRUSH));
    HBRUSH raw = brush.get();
    brush.reset();
    EXPECT_EQ(0u, GetObjectType(raw));  // deleted, which a selected brush would not be

    // A null object selects nothing, so selected() is false and the DC keeps its original brush.
    SelectionGuard nothing(dc.get(), nullptr);
    EXPECT_FALSE(nothing.selected());
    EXPECT_EQ(original, GetCurrentObject(dc.get(), OBJ_BRUSH));
}

// A stack object that only counts Release calls; AddRef reports a constant, and the object is
// never freed by a count reaching zero.
class CountedUnknown : public IUnknown {
public:
    int releases = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(++releases); }
};

// Moving leaves the source empty and releases nothing; across both pointers exactly one Release
// happens, when the owner leaves scope.
TEST(ComPtr, ReleasesItsReferenceOnceAndMovesOwnership) {
    CountedUnknown object;
    {
        ComPtr<IUnknown> first(&object);
        ComPtr<IUnknown> second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(0, object.releases);
    }
    EXPECT_EQ(1, object.releases);
}

// The loaded module's path must start with the system directory, compared case-insensitively; an
// unknown name yields an empty module rather than a search of other folders.
TEST(SystemLibrary, LoadsFromTheSystemFolderOnly) {
    UniqueModule module = LoadSystemLibrary(L"msimg32.dll");
    ASSERT_TRUE(module);
    wchar_t path[MAX_PATH], system[MAX_PATH];
    GetModuleFileNameW(module.get(), path, MAX_PATH);
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(0, _wcsnicmp(path, system, wcslen(system))) << path;
    EXPECT_FALSE(LoadSystemLibrary(L"kestro-no-such-library.dll"));
    EXPECT_NE(nullptr, Msimg32().alphaBlend);
    EXPECT_NE(nullptr, Msimg32().transparentBlt);
    EXPECT_TRUE(StartCommonControls(0x4000 /* ICC_STANDARD_CLASSES */));
}

}  // namespace
}  // namespace kestro
