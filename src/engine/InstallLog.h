#pragma once
// The install log: a few plain-text lines in code page 936 about what went wrong unseen.
// There is no logging object; each writer opens the file, writes its lines and closes it.
#include <windows.h>

#include "platform/UniqueHandle.h"

namespace kestro {

constexpr wchar_t kInstallLogPath[] = L"C:\\Windows\\install.log";

class InstallLogFile {
public:
    enum class Mode { Append, Truncate };

    // Opens with full sharing so others may read while we write. A log that cannot be
    // opened is skipped: writers carry on with their real work.
    explicit InstallLogFile(Mode mode);

    bool isOpen() const { return file_.valid(); }

    // Writes the code page 936 texts and a line end; like a text-mode stream, every line
    // feed is stored as carriage return and line feed.
    void writeLine(const char* text, const char* tail = "");

private:
    UniqueFile file_;
};

// Appends "text, three blanks, the error number in decimal" as one line.
void AppendLogLine(const char* text, long error);

}  // namespace kestro
