/*
 * Finds the first reason why a file's bytes cannot be used as UTF-8 text and returns it as a
 * message, or an empty string when there is none. Checks of the whole file come first: byte-order
 * marks, then blank content. After that the text is walked one UTF-8 sequence at a time, with the
 * line and column kept for the message.
 */
#include "engine/assets/internal/text_check.h"

#include <cstdint>
#include <cstdio>

namespace Engine::AssetsDetail {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string Hex(unsigned char byte) {
    char out[8];
    std::snprintf(out, sizeof out, "0x%02X", byte);
    return out;
}

// The length of the UTF-8 sequence at `at`, or 0 when it is not one (bad lead byte, a missing or
// wrong continuation byte, an overlong form, a surrogate or a value past U+10FFFF).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = b(0);
    // The high bits of the lead byte give the length: 0xE2 >> 4 is 0xE, so three bytes. A
    // continuation byte such as 0x80 matches no pattern and gives 0.
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || at + n > text.size()) return 0;
    std::uint32_t cp = n == 1 ? lead : n == 2 ? (lead & 0x1F) : n == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // Indexed by length: the smallest value that needs that many bytes. The pair C0 80 decodes to
    // 0, which is below 0x80, so it is refused as overlong.
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string TextProblem(std::string_view text) {
    if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    // Must come before the UTF-16 test, because FF FE 00 00 also starts with FF FE. The explicit
    // length 4 keeps the zero bytes, at which a plain literal would end.
    if (StartsWith(text, std::string_view("\x00\x00\xFE\xFF", 4)) || StartsWith(text, std::string_view("\xFF\xFE\x00\x00", 4)))
        return "the file is UTF-32 text (it starts with a UTF-32 byte-order mark); save it as UTF-8";
    if (StartsWith(text, "\xFE\xFF") || StartsWith(text, "\xFF\xFE"))
        return "the file is UTF-16 text (it starts with a UTF-16 byte-order mark); save it as UTF-8";
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return "the file is empty";
    std::size_t line = 1, column = 1;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = SequenceLength(text, at);
        if (n == 0)
            return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": byte " +
                   Hex(static_cast<unsigned char>(text[at])) + " is not UTF-8 text; save the file as UTF-8";
        if (text[at] == '\n') {
            ++line;
            column = 1;
        } else {
            // Columns count code points, not bytes, since `at` moves by a whole sequence.
            ++column;
        }
        at += n;
    }
    return {};
}

}  // namespace Engine::AssetsDetail
