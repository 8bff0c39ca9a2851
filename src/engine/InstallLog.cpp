#include "engine/InstallLog.h"

#include <initializer_list>

#include "platform/Text.h"

namespace kestro {

InstallLogFile::InstallLogFile(Mode mode) {
    DWORD access = mode == Mode::Append ? FILE_APPEND_DATA : GENERIC_WRITE;
    DWORD disposition = mode == Mode::Append ? OPEN_ALWAYS : CREATE_ALWAYS;
    file_.reset(CreateFileW(kInstallLogPath, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

void InstallLogFile::writeLine(const char* text, const char* tail) {
    if (!isOpen()) return;
    // Collect the line and write it at once, so a reader never sees half a line.
    char buffer[1024];
    size_t used = 0;
    DWORD written = 0;
    auto flush = [&] {
        if (used) WriteFile(file_.get(), buffer, static_cast<DWORD>(used), &written, nullptr);
        used = 0;
    };
    auto put = [&](char c) {
        if (used == sizeof buffer) flush();
        buffer[used++] = c;
    };
    for (const char* part : {text, tail}) {
        for (const char* p = part; *p; ++p) {
            if (*p == '\n') put('\r');
            put(*p);
        }
    }
    put('\r');
    put('\n');
    flush();
}

void AppendLogLine(const char* text, long error) {
    InstallLogFile log(InstallLogFile::Mode::Append);
    if (!log.isOpen()) return;
    char number[24] = "   ";
    FormatDecimal(error, number + 3);
    log.writeLine(text, number);
}

}  // namespace kestro
