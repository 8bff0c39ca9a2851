/*
 * Writes install log lines through a handle that lives only as long as one InstallLogFile.
 * writeParts gathers the texts into a stack buffer, turns line feeds into CRLF and ends the line
 * with CRLF; the AppendLogLine helpers open the file in append mode, add the error number and
 * write one line.
 */
#include "engine/InstallLog.h"

#include <initializer_list>

#include "platform/Cp936.h"
#include "platform/Text.h"

namespace kestro {

InstallLogFile::InstallLogFile(Mode mode) {
    // Append opens or creates the file and only adds at its end; Truncate creates it afresh,
    // emptying any earlier log.
    DWORD access = mode == Mode::Append ? FILE_APPEND_DATA : GENERIC_WRITE;
    DWORD disposition = mode == Mode::Append ? OPEN_ALWAYS : CREATE_ALWAYS;
    file_.reset(CreateFileW(kInstallLogPath, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

void InstallLogFile::writeLine(std::initializer_list<const char*> parts) {
    writeParts(parts.begin(), parts.size());
}

void InstallLogFile::writeParts(const char* const* parts, size_t count) {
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
        // A line longer than the 1024-byte buffer goes out in several WriteFile calls.
        if (used == sizeof buffer) flush();
        buffer[used++] = c;
    };
    for (size_t i = 0; i < count; ++i) {
        for (const char* p = parts[i]; *p; ++p) {
            if (*p == '\n') put('\r');
            put(*p);
        }
    }
    put('\r');
    put('\n');
    flush();
}

void InstallLogFile::writeNumberLine(const char* text, long long number) {
    char digits[24];
    FormatDecimal(number, digits);
    writeLine({text, digits});
}

void AppendLogLine(std::initializer_list<const char*> parts, long error) {
    InstallLogFile log(InstallLogFile::Mode::Append);
    if (!log.isOpen()) return;
    // Example: error 206 makes "   206", written right after the last part.
    char number[24] = "   ";
    FormatDecimal(error, number + 3);
    const char* line[8];
    size_t n = 0;
    for (const char* part : parts) {
        // Only the first seven parts are kept, leaving the eighth slot for the number; further
        // parts are dropped.
        if (n < 7) line[n++] = part;
    }
    line[n++] = number;
    log.writeParts(line, n);
}

void AppendLogLine(const char* what, const wchar_t* subject, long error) {
    char narrow[kPathCapacity * 4];
    if (!NarrowTo936(subject, narrow, sizeof narrow)) narrow[0] = '\0';
    AppendLogLine({what, narrow}, error);
}

}  // namespace kestro
