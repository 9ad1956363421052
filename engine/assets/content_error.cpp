/*
 * Builds the one-line message of a ContentError, leaving out an empty file or pointer together
 * with its separator.
 */
#include "engine/assets/content_error.h"

namespace Engine {
namespace {
std::string Compose(const std::string& file, const std::string& pointer, const std::string& detail) {
    std::string out = file;
    if (!pointer.empty()) out += (out.empty() ? "" : ": ") + pointer;
    return out + (out.empty() ? "" : ": ") + detail;
}
}  // namespace

// The base is initialised first, so Compose reads the strings before they are moved.
ContentError::ContentError(std::string file, std::string pointer, std::string detail)
    : Error(Compose(file, pointer, detail)), _file(std::move(file)), _pointer(std::move(pointer)), _detail(std::move(detail)) {}

}  // namespace Engine
