/*
 * Reduces a folder to one 64-bit value by listing its regular files, sorting them and feeding each
 * into a single Hasher.
 */
#include "engine/assets/content_hash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/hash.h"

namespace Engine {

std::uint64_t HashContentFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw Error("cannot hash the content: " + folder + " is not a folder");
    std::vector<std::pair<std::string, fs::path>> files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.emplace_back(fs::relative(it->path(), folder).generic_string(), it->path());
    // The loop also ends when a directory step fails; without this check a partial listing would
    // be hashed as if it were whole.
    if (ec) throw Error("cannot hash the content under " + folder + ": " + ec.message());
    // Directory order is unspecified, so the value would not be repeatable without the sort.
    std::sort(files.begin(), files.end());
    Hasher h;
    std::vector<char> bytes;
    for (const auto& [name, path] : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw Error("cannot hash the content: cannot read " + path.string());
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        h.Text(name).Int(static_cast<std::int64_t>(bytes.size())).Bytes(bytes.data(), bytes.size());
    }
    return h.Value();
}

}  // namespace Engine
