#pragma once
// One-time initialisation through the system's INIT_ONCE. The C++ run time's guarded
// function-local statics and thread_local would bring its threads library and unwinder,
// about 50 KB, into the installer for a handful of process-wide values.
#include <windows.h>

#include <new>

namespace kestro {

// A value made by the first caller of get(), whichever thread that is, and never destroyed:
// other threads may still use it while the process ends. Declare it at namespace scope,
// where its state is constant-initialised before any code runs.
template <typename T>
class ProcessOnce {
public:
    constexpr ProcessOnce() = default;
    ProcessOnce(const ProcessOnce&) = delete;
    ProcessOnce& operator=(const ProcessOnce&) = delete;

    // make() returns the value; it runs once, and every caller waits until it has.
    template <typename Make>
    T& get(Make make) {
        Call<Make> call{this, &make};
        InitOnceExecuteOnce(&once_, &Run<Make>, &call, nullptr);
        return *reinterpret_cast<T*>(storage_);
    }

private:
    template <typename Make>
    struct Call {
        ProcessOnce* self;
        Make* make;
    };

    template <typename Make>
    static BOOL CALLBACK Run(PINIT_ONCE, PVOID parameter, PVOID*) {
        auto* call = static_cast<Call<Make>*>(parameter);
        new (call->self->storage_) T((*call->make)());
        return TRUE;
    }

    INIT_ONCE once_ = INIT_ONCE_STATIC_INIT;
    alignas(T) unsigned char storage_[sizeof(T)] = {};
};

}  // namespace kestro
