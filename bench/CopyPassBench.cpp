// Times the install worker's removal and copy passes over the full payload (from this
// program's own resources, exactly as the installer holds them) against a plain recursive
// copy of the same tree by xcopy under the same Wine. Prints medians; asserts nothing.
//   kestro_copy_bench.exe PAYLOAD_TREE [RUNS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "engine/InstallWorker.h"
#include "manifest/InstallManifest.h"
#include "platform/Cp936.h"

using namespace kestro;

namespace {

// Seconds from the performance counter. The frequency is read once, on the first call, and kept in
// the static.
double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Takes the samples by value, so sorting leaves the caller's vector as it was. For an even count
// it returns the upper of the two middle values: four samples give the third smallest.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Removes depth first, so each directory is already empty when RemoveDirectoryW reaches it. Every
// failure is ignored, and a missing path does nothing.
void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring child = path + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(child); else DeleteFileW(child.c_str());
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryW(path.c_str());
}

// Waits for the child to end, so its whole run falls inside the caller's timed interval. Returns
// false only when the process could not be started; the exit code is not read.
bool Run(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return false;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kestro_copy_bench PAYLOAD_TREE [RUNS]\n");
        return 1;
    }
    std::wstring payload = argv[1];
    int runs = argc > 2 ? _wtoi(argv[2]) : 5;
    const wchar_t* target = L"C:\\kestro-bench\\install";
    // The same target as `target`, in the copy form ("/" separators and one trailing "/") that the
    // worker's passes take.
    const char* copyForm = "C:/kestro-bench/install/";
    CreateDirectoryW(L"C:\\kestro-bench", nullptr);

    // Total payload bytes, summed from the resource sizes, for the MB/s figures. A row whose
    // resource is missing adds nothing.
    double bytes = 0;
    for (int i = 0; i < gManifest.PayloadTable.count; ++i) {
        HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(kPayloadFirstId + i), kPayloadResourceType);
        if (info) bytes += SizeofResource(nullptr, info);
    }

    std::vector<double> copy, removal, xcopy;
    for (int run = 0; run < runs; ++run) {
        // Each run starts from an absent target, so the copy pass creates every file instead of
        // overwriting one.
        RemoveTree(target);
        double t0 = Now();
        RunCopyPass(copyForm, gManifest.PayloadTable, kPayloadFirstId, kPayloadResourceType);
        double t1 = Now();
        // The removal pass works on the tree the copy pass just left. It is timed on its own, from
        // t1 to t2.
        RunRemovalPass(copyForm, gManifest.DeleteList);
        double t2 = Now();
        copy.push_back(t1 - t0);
        removal.push_back(t2 - t1);

        RemoveTree(L"C:\\kestro-bench\\xcopy");
        double t3 = Now();
        // The time includes starting xcopy's process. /E copies subdirectories, empty ones
        // included; /I treats the destination as a folder; /Q and /Y suppress the listing and the
        // overwrite prompts.
        Run(L"xcopy.exe /E /I /Q /Y \"" + payload + L"\" C:\\kestro-bench\\xcopy\\");
        xcopy.push_back(Now() - t3);
    }
    RemoveTree(L"C:\\kestro-bench");

    // MB here means 10^6 bytes: 250,000,000 bytes with a 0.5 s median copy prints 500.0 MB/s.
    double mb = bytes / 1e6;
    double c = Median(copy), r = Median(removal), x = Median(xcopy);
    std::printf("payload: %d rows, %.1f MB; %d runs, medians\n", gManifest.PayloadTable.count, mb, runs);
    std::printf("copy pass:    %8.1f ms  %7.1f MB/s\n", c * 1000, mb / c);
    std::printf("removal pass: %8.1f ms\n", r * 1000);
    std::printf("xcopy:        %8.1f ms  %7.1f MB/s\n", x * 1000, mb / x);
    // A ratio below 1 means the copy pass was faster than xcopy over the same tree.
    std::printf("copy pass / xcopy: %.2f (target at most 0.50)\n", c / x);
    return 0;
}
