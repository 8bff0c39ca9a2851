/* One body for every stand-in program: what it does depends only on its own
   file name and on the KESTRO_* environment variables, so the installer's
   end-to-end tests can tell which program was started, how and where. */
#include <windows.h>
#include <shellapi.h>
#include <stdlib.h>
#include <wchar.h>

#define JOURNAL_OPEN_TRIES 50
#define JOURNAL_RETRY_MS 20

static const wchar_t kMainClass[] = L"KestroStandInMain";
/* The installer finds a running product through these two properties. */
static const wchar_t kMainProp[] = L"{625922BE-A44B-40a8-B944-805C674807A5}";
static const wchar_t kChildProp[] = L"{FEB89833-9EB9-4240-9647-A0FA64524977}";

/* Caller frees with HeapFree; NULL when the variable is unset. */
static wchar_t *GetEnv(const wchar_t *name)
{
    DWORD size = GetEnvironmentVariableW(name, NULL, 0);
    if (size == 0)
        return NULL;
    wchar_t *value = HeapAlloc(GetProcessHeap(), 0, size * sizeof(wchar_t));
    if (value && GetEnvironmentVariableW(name, value, size) >= size) {
        HeapFree(GetProcessHeap(), 0, value);
        value = NULL;
    }
    return value;
}

/* Caller frees with HeapFree. */
static wchar_t *GetCwd(void)
{
    DWORD size = GetCurrentDirectoryW(0, NULL);
    wchar_t *cwd = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                             (size + 1) * sizeof(wchar_t));
    if (cwd)
        GetCurrentDirectoryW(size + 1, cwd);
    return cwd;
}

/* Points into a buffer the caller frees with HeapFree(*buffer). */
static const wchar_t *OwnFileName(wchar_t **buffer)
{
    const DWORD size = 32768;
    *buffer = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size * sizeof(wchar_t));
    if (!*buffer)
        return L"";
    GetModuleFileNameW(NULL, *buffer, size);
    const wchar_t *slash = wcsrchr(*buffer, L'\\');
    return slash ? slash + 1 : *buffer;
}

/* Several stand-ins may append at once, so the file is shared and a
   sharing violation is waited out; FILE_APPEND_DATA alone makes every
   WriteFile land at the current end, and one WriteFile per line keeps
   lines whole. */
static void AppendJournal(const wchar_t *a, const wchar_t *b, const wchar_t *c)
{
    wchar_t *path = GetEnv(L"KESTRO_JOURNAL");
    if (!path)
        return;

    size_t len = wcslen(a) + wcslen(b) + wcslen(c) + 5;
    wchar_t *line = HeapAlloc(GetProcessHeap(), 0, len * sizeof(wchar_t));
    char *utf8 = NULL;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (!line)
        goto done;
    lstrcpyW(line, a);
    lstrcatW(line, L"\t");
    lstrcatW(line, b);
    lstrcatW(line, L"\t");
    lstrcatW(line, c);
    lstrcatW(line, L"\r\n");

    int bytes = WideCharToMultiByte(CP_UTF8, 0, line, -1, NULL, 0, NULL, NULL);
    utf8 = bytes > 0 ? HeapAlloc(GetProcessHeap(), 0, bytes) : NULL;
    if (!utf8)
        goto done;
    WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8, bytes, NULL, NULL);

    for (int i = 0; i < JOURNAL_OPEN_TRIES; ++i) {
        file = CreateFileW(path, FILE_APPEND_DATA | SYNCHRONIZE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION)
            break;
        Sleep(JOURNAL_RETRY_MS);
    }
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, utf8, (DWORD)(bytes - 1), &written, NULL);
        CloseHandle(file);
    }

done:
    HeapFree(GetProcessHeap(), 0, utf8);
    HeapFree(GetProcessHeap(), 0, line);
    HeapFree(GetProcessHeap(), 0, path);
}

static DWORD LingerMs(const wchar_t *self)
{
    DWORD ms = 0;
    wchar_t *value = GetEnv(L"KESTRO_LINGER_MS");
    if (value) {
        long n = wcstol(value, NULL, 10);
        ms = n > 0 ? (DWORD)n : 0;
        HeapFree(GetProcessHeap(), 0, value);
    }
    wchar_t *only = GetEnv(L"KESTRO_LINGER_PROGRAM");
    if (only) {
        /* An empty value counts as unset, so harnesses can clear it simply. */
        if (only[0] && lstrcmpiW(only, self) != 0)
            ms = 0;
        HeapFree(GetProcessHeap(), 0, only);
    }
    return ms;
}

static BOOL WantsWindow(void)
{
    BOOL want = FALSE;
    wchar_t *show = GetEnv(L"KESTRO_SHOW_WINDOW");
    if (show) {
        want = lstrcmpW(show, L"1") == 0;
        HeapFree(GetProcessHeap(), 0, show);
    }
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; argv && i < argc && !want; ++i)
        want = lstrcmpW(argv[i], L"--window") == 0;
    LocalFree(argv);
    return want;
}

static LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CLOSE: {
        /* Lets a test see that the installer's close request arrived. */
        wchar_t note[64] = L"WM_CLOSE wParam=";
        _ui64tow((unsigned __int64)wParam, note + lstrlenW(note), 10);
        wchar_t *cwd = GetCwd();
        AppendJournal(L"kestro.exe", note, cwd ? cwd : L"");
        HeapFree(GetProcessHeap(), 0, cwd);
        DestroyWindow(hwnd);
        return 0;
    }
    case WM_DESTROY:
        RemovePropW(hwnd, kMainProp);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

static void RunWindow(HINSTANCE instance)
{
    WNDCLASSEXW wc;
    ZeroMemory(&wc, sizeof wc);
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = kMainClass;
    if (!RegisterClassExW(&wc))
        return;

    HWND main = CreateWindowExW(0, kMainClass, L"Kestro", WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 320, 200,
                                NULL, NULL, instance, NULL);
    if (!main)
        return;
    HWND child = CreateWindowExW(0, L"STATIC", L"Kestro stand-in",
                                 WS_CHILD | WS_VISIBLE, 10, 10, 280, 24,
                                 main, NULL, instance, NULL);
    SetPropW(main, kMainProp, (HANDLE)main);
    if (child)
        SetPropW(child, kChildProp, (HANDLE)child);
    ShowWindow(main, SW_SHOWNOACTIVATE);

    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE prev, PWSTR cmdLine, int show)
{
    (void)prev; (void)cmdLine; (void)show;
    wchar_t *moduleBuffer = NULL;
    const wchar_t *self = OwnFileName(&moduleBuffer);
    wchar_t *cwd = GetCwd();
    AppendJournal(self, GetCommandLineW(), cwd ? cwd : L"");
    HeapFree(GetProcessHeap(), 0, cwd);

    if (lstrcmpiW(self, L"kestro.exe") == 0 && WantsWindow()) {
        RunWindow(instance);
    } else {
        DWORD ms = LingerMs(self);
        if (ms)
            Sleep(ms);
    }
    HeapFree(GetProcessHeap(), 0, moduleBuffer);
    return 0;
}
