#pragma once
// Move-only owners for Win32 handles, GDI objects and COM pointers.
#include <windows.h>
#include <objbase.h>
#include <utility>

namespace kestro {

// Traits: Null() is the empty value, Close(h) releases a non-empty handle.
template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : handle_(h) {}
    ~UniqueHandle() { reset(); }

    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    Handle get() const { return handle_; }
    bool valid() const { return handle_ != Traits::Null(); }
    explicit operator bool() const { return valid(); }

    // Keep the old last error: callers read it after the close.
    void reset(Handle h = Traits::Null()) {
        if (handle_ != Traits::Null()) {
            DWORD error = GetLastError();
            Traits::Close(handle_);
            SetLastError(error);
        }
        handle_ = h;
    }

    [[nodiscard]] Handle release() { return std::exchange(handle_, Traits::Null()); }

    // For out-parameters of Win32 calls: releases the current handle first.
    Handle* put() {
        reset();
        return &handle_;
    }

private:
    Handle handle_ = Traits::Null();
};

struct KernelHandleTraits {  // CreateProcess, CreateThread, CreateMutex: null means none
    using Handle = HANDLE;
    static Handle Null() { return nullptr; }
    static void Close(Handle h) { CloseHandle(h); }
};

struct FileHandleTraits {  // CreateFile reports failure as INVALID_HANDLE_VALUE
    using Handle = HANDLE;
    static Handle Null() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { CloseHandle(h); }
};

struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle Null() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { FindClose(h); }
};

struct HKeyTraits {
    using Handle = HKEY;
    static Handle Null() { return nullptr; }
    static void Close(Handle h) { RegCloseKey(h); }
};

struct ModuleTraits {
    using Handle = HMODULE;
    static Handle Null() { return nullptr; }
    static void Close(Handle h) { FreeLibrary(h); }
};

// Pens, brushes, bitmaps, fonts and regions; never delete one still selected into a DC.
template <typename T>
struct GdiObjectTraits {
    using Handle = T;
    static Handle Null() { return nullptr; }
    static void Close(Handle h) { DeleteObject(h); }
};

// Memory DCs from CreateCompatibleDC; window DCs go back with ReleaseDC (WindowDc in Gdi.h).
struct MemoryDcTraits {
    using Handle = HDC;
    static Handle Null() { return nullptr; }
    static void Close(Handle h) { DeleteDC(h); }
};

struct IconTraits {  // icons loaded without LR_SHARED
    using Handle = HICON;
    static Handle Null() { return nullptr; }
    static void Close(Handle h) { DestroyIcon(h); }
};

struct GlobalMemoryTraits {
    using Handle = HGLOBAL;
    static Handle Null() { return nullptr; }
    static void Close(Handle h) { GlobalFree(h); }
};

template <typename Interface>
struct ComTraits {
    using Handle = Interface*;
    static Handle Null() { return nullptr; }
    static void Close(Handle p) { p->Release(); }
};

// Shell item lists and other memory the shell hands over with CoTaskMemAlloc.
template <typename Pointer>
struct CoTaskMemTraits {
    using Handle = Pointer;
    static Handle Null() { return nullptr; }
    static void Close(Handle p) { CoTaskMemFree(p); }
};

using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
using UniqueFile = UniqueHandle<FileHandleTraits>;
using UniqueFind = UniqueHandle<FindHandleTraits>;
using UniqueHKey = UniqueHandle<HKeyTraits>;
using UniqueModule = UniqueHandle<ModuleTraits>;
template <typename T>
using UniqueGdiObject = UniqueHandle<GdiObjectTraits<T>>;
using UniqueHdc = UniqueHandle<MemoryDcTraits>;
using UniqueIcon = UniqueHandle<IconTraits>;
using UniqueGlobal = UniqueHandle<GlobalMemoryTraits>;
// Owns one reference of a COM interface.
template <typename Interface>
using ComPtr = UniqueHandle<ComTraits<Interface>>;
template <typename Pointer>
using UniqueCoTaskMem = UniqueHandle<CoTaskMemTraits<Pointer>>;

}  // namespace kestro
