#pragma once
// Private to the assets module: what makes a content file's bytes unreadable as JSON text, said in
// a designer's words before the JSON parser would report its first symptom instead.

#include <string>
#include <string_view>

namespace Engine::AssetsDetail {

/// "" when `text` is UTF-8 JSON text worth parsing (a UTF-8 byte-order mark is fine); otherwise what
/// is wrong: an empty file, another encoding's byte-order mark, or the line and column of the first
/// byte that is not UTF-8 (columns count characters, from 1).
std::string TextProblem(std::string_view text);

}  // namespace Engine::AssetsDetail
