/*
 * Splits manifest commands and builds quoted command lines and install paths in caller buffers of
 * stated capacity, allocating nothing. SplitCommand returns views into the caller's string, so
 * they stay valid only while that string does. Both ComposeCommandLine overloads share one
 * template, so narrow and wide lines follow the same quoting and length rule.
 */
#include "engine/CommandLine.h"

#include <string.h>
#include <wchar.h>

#include "platform/Cp936.h"
#include "platform/Text.h"

namespace kestro {

CommandParts SplitCommand(const char* command) {
    // A blank (0x20) is never the second byte of a code page 936 character, so a byte scan is safe.
    const char* blank = strchr(command, ' ');
    // With no blank, the whole command is the program and the arguments are empty.
    if (!blank) return {std::string_view(command), std::string_view()};
    return {std::string_view(command, static_cast<size_t>(blank - command)), std::string_view(blank + 1)};
}

namespace {

template <typename Char>
bool Compose(Char* out, size_t capacity, std::initializer_list<std::basic_string_view<Char>> programParts,
             std::basic_string_view<Char> arguments) {
    // Counts two quotation marks, one blank plus the arguments when there are any, and the zero.
    // Program "a.exe" with arguments "x y" needs 2 + 4 + 5 + 1 = 12.
    size_t needed = 2 + (arguments.empty() ? 0 : 1 + arguments.size()) + 1;
    for (auto part : programParts) needed += part.size();
    // With no room even for the zero, nothing is written.
    if (capacity == 0) return false;
    // The whole size is checked before any write, so out is never left holding part of a line.
    if (needed > capacity) {
        out[0] = Char(0);
        return false;
    }
    Char* p = out;
    *p++ = Char('"');
    for (auto part : programParts) {
        for (Char c : part) *p++ = c;
    }
    *p++ = Char('"');
    if (!arguments.empty()) {
        *p++ = Char(' ');
        for (Char c : arguments) *p++ = c;
    }
    *p = Char(0);
    return true;
}

}  // namespace

bool ComposeCommandLine(char* out, size_t capacity, std::initializer_list<std::string_view> programParts,
                        std::string_view arguments) {
    return Compose<char>(out, capacity, programParts, arguments);
}

bool ComposeCommandLine(wchar_t* out, size_t capacity, std::initializer_list<std::wstring_view> programParts,
                        std::wstring_view arguments) {
    return Compose<wchar_t>(out, capacity, programParts, arguments);
}

bool JoinInstallPath(const wchar_t* folder, const wchar_t* name, wchar_t* out) {
    size_t length = wcslen(folder);
    // A folder that already ends in "\" or "/" gets no second separator: "C:\app\" and "cfg" give
    // "C:\app\cfg".
    bool separated = length > 0 && (folder[length - 1] == L'\\' || folder[length - 1] == L'/');
    return JoinText(out, kPathCapacity, {folder, separated ? L"" : L"\\", name});
}

}  // namespace kestro
