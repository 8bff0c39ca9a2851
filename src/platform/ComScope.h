#pragma once
// COM for the life of a scope on the current thread.
#include <objbase.h>

namespace kestro {

class ComScope {
public:
    explicit ComScope(DWORD model = COINIT_APARTMENTTHREADED) : result_(CoInitializeEx(nullptr, model)) {}
    // Only a successful initialisation (S_OK or S_FALSE) is balanced; RPC_E_CHANGED_MODE is not.
    ~ComScope() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

    bool initialised() const { return SUCCEEDED(result_); }

private:
    HRESULT result_;
};

}  // namespace kestro
