#pragma once
// The install log: a few plain-text lines in code page 936 about what went wrong unseen.
// There is no logging object; each writer opens the file, writes its lines and closes it.
#include <windows.h>

#include <initializer_list>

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

    // Writes the code page 936 texts one after another and a line end; like a text-mode
    // stream, every line feed is stored as carriage return and line feed.
    void writeLine(std::initializer_list<const char*> parts);
    void writeLine(const char* text) { writeLine({text}); }

    void writeParts(const char* const* parts, size_t count);

    // The text followed directly by the number in decimal.
    void writeNumberLine(const char* text, long long number);

private:
    UniqueFile file_;
};

// Appends "text, three blanks, the error number in decimal" as one line; the text is the
// parts one after another.
void AppendLogLine(std::initializer_list<const char*> parts, long error);
inline void AppendLogLine(const char* text, long error) { AppendLogLine({text}, error); }

// The same for a failure about a wide text (a path, a name), written in code page 936.
void AppendLogLine(const char* what, const wchar_t* subject, long error);

}  // namespace kestro
