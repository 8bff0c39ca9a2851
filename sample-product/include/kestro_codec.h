// The stand-in js.dll's encoding: each byte XOR 0x5A, written as two
// uppercase hex digits. Header-only so tests need no link step.
#pragma once

#include <string>

// Same output as the stand-in kestro_encode, for building expected values.
inline std::string KestroEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 2);
    for (unsigned char c : text) {
        c ^= 0x5A;
        out += hex[c >> 4];
        out += hex[c & 0x0F];
    }
    return out;
}

// Returns the original bytes. Trailing NULs, spaces, CR and LF are ignored so
// a channel file can be passed whole; any other malformed input (odd length,
// a character that is not a hex digit) gives an empty string.
inline std::string KestroDecode(const std::string& encoded)
{
    std::string::size_type end = encoded.size();
    while (end > 0 && (encoded[end - 1] == '\0' || encoded[end - 1] == ' ' ||
                       encoded[end - 1] == '\r' || encoded[end - 1] == '\n'))
        --end;
    if (end % 2 != 0)
        return std::string();

    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(end / 2);
    for (std::string::size_type i = 0; i < end; i += 2) {
        int hi = digit(encoded[i]);
        int lo = digit(encoded[i + 1]);
        if (hi < 0 || lo < 0)
            return std::string();
        out += static_cast<char>(((hi << 4) | lo) ^ 0x5A);
    }
    return out;
}
