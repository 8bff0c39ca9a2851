#include "engine/ChannelId.h"

#include <windows.h>
#include <shlwapi.h>
#include <string.h>
#include <wchar.h>

#include "engine/CommandLine.h"
#include "platform/Cp936.h"
#include "platform/Text.h"
#include "platform/UniqueHandle.h"

namespace kestro {

namespace {

constexpr int kEncodedCapacity = 500;

// The product library's export: (output, in/out output length, input, input length, 1, 0),
// 0 on success with the length then set to the bytes written.
using KestroEncodeFn = int(__cdecl*)(char* out, int* outLength, const char* in, int inLength, int, int);

const wchar_t* gInstallerPathOverride = nullptr;

bool InstallerPath(wchar_t* out) {
    if (gInstallerPathOverride) return AppendText(out, kPathCapacity, gInstallerPathOverride);
    DWORD length = GetModuleFileNameW(nullptr, out, kPathCapacity);
    // A full buffer means the path was cut: its file name is not the installer's.
    return length > 0 && length < kPathCapacity;
}

}  // namespace

void SetInstallerPathForTesting(const wchar_t* path) { gInstallerPathOverride = path; }

bool ChannelIdFromPath(const wchar_t* installerPath, char* id) {
    id[0] = '\0';
    // Searched in UTF-16, where "\" cannot be the second half of a double-byte character.
    const wchar_t* slash = wcsrchr(installerPath, L'\\');
    const wchar_t* name = slash ? slash + 1 : installerPath;
    const wchar_t* plus = wcschr(name, L'+');
    const wchar_t* dot = wcsrchr(installerPath, L'.');
    if (!plus || !dot || dot - plus < 2) return false;  // at least one character between them
    int units = static_cast<int>(dot - (plus + 1));
    int bytes = WideCharToMultiByte(kCodePage936, 0, plus + 1, units, id, kChannelIdCapacity - 1, nullptr, nullptr);
    if (bytes <= 0) {
        id[0] = '\0';
        return false;
    }
    id[bytes] = '\0';
    return true;
}

bool WriteChannelId(const wchar_t* installPath) {
    wchar_t installer[kPathCapacity] = L"";
    char id[kChannelIdCapacity];
    if (!InstallerPath(installer) || !ChannelIdFromPath(installer, id)) return false;

    wchar_t configFolder[kPathCapacity], channelFile[kPathCapacity], library[kPathCapacity];
    if (!JoinInstallPath(installPath, L"config", configFolder) ||
        !JoinInstallPath(configFolder, L"subSalesID.txt", channelFile) ||
        !JoinInstallPath(installPath, L"js.dll", library)) {
        return false;
    }
    if (!PathIsDirectoryW(configFolder)) CreateDirectoryW(configFolder, nullptr);

    // The library stays loaded: whatever it started must not lose its code under it.
    HMODULE encoder = LoadLibraryW(library);
    if (!encoder) return false;
    auto encode = reinterpret_cast<KestroEncodeFn>(reinterpret_cast<void*>(GetProcAddress(encoder, "kestro_encode")));
    if (!encode) return false;

    char encoded[kEncodedCapacity] = {};
    int length = kEncodedCapacity;
    if (encode(encoded, &length, id, static_cast<int>(strlen(id)), 1, 0) != 0) return false;
    // A length outside the buffer would write memory that is not the encoder's output.
    if (length < 0 || length > kEncodedCapacity) return false;

    // Binary: the encoder's bytes go to the file exactly, without line-end translation.
    UniqueFile file(CreateFileW(channelFile, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file && encoded[0] != '\0' && length > 0) {
        DWORD written = 0;
        WriteFile(file.get(), encoded, static_cast<DWORD>(length), &written, nullptr);
    }
    return true;
}

}  // namespace kestro
