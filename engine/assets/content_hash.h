#pragma once
// The fingerprint of a content folder: what a recording names so that a replay runs only on the
// content it was made with. Every regular file counts, the balance sheets included, whatever the
// game reads of it.

#include <cstdint>
#include <string>

namespace Engine {

/// FNV-1a 64 (engine/core/hash.h) over the folder's regular files sorted by their path relative to
/// it ('/'-separated): for each, the path, the size and the bytes. Where the folder lies and the
/// files' times do not count. Throws Error when the folder or a file cannot be read.
std::uint64_t HashContentFolder(const std::string& folder);

}  // namespace Engine
