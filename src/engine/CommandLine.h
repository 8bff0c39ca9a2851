#pragma once
// Command lines the installer builds (the program's full path in double quotation marks, one
// blank and the arguments) and the paths of the programs in them. Pure text rules over fixed
// buffers.
#include <stddef.h>

#include <initializer_list>
#include <string_view>

namespace kestro {

// The longest command line the installer builds (an offer: 1199 bytes), zero included.
constexpr size_t kCommandLineCapacity = 1200;

// A manifest command ("TallyRelay.exe 0000_2014/... install") split at its first blank:
// the program is the first word, the arguments everything after that blank.
struct CommandParts {
    std::string_view program;
    std::string_view arguments;
};
CommandParts SplitCommand(const char* command);

// out = '"' + the program parts joined + '"', then one blank and the arguments when there
// are any. False, with out emptied, when it would not fit capacity (zero included): a cut
// command line would start another program or pass other arguments.
bool ComposeCommandLine(char* out, size_t capacity, std::initializer_list<std::string_view> programParts,
                        std::string_view arguments);
bool ComposeCommandLine(wchar_t* out, size_t capacity, std::initializer_list<std::wstring_view> programParts,
                        std::wstring_view arguments);

// Joins a folder and a name with one "\" (none added after a trailing separator). False when
// the result would not fit out (260 units).
bool JoinInstallPath(const wchar_t* folder, const wchar_t* name, wchar_t* out /*260*/);

}  // namespace kestro
