#pragma once
// COM initialisation of the calling thread, released in the same scope.
#include <windows.h>
#include <objbase.h>

namespace kestro {

// CoInitialize on construction, CoUninitialize on destruction, but only when the
// initialisation counted: a thread already in the multithreaded apartment answers
// RPC_E_CHANGED_MODE, and uninitialising then would undo somebody else's initialisation.
// Nesting is allowed; every guard balances itself.
class ComApartment {
public:
    ComApartment() : result_(CoInitialize(nullptr)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT result_;
};

}  // namespace kestro
