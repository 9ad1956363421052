#pragma once
// The one failure of content loading: a file and a JSON pointer inside it, plus what is wrong there.

#include <string>

#include "engine/core/errors.h"

namespace Engine {

/// A content file that cannot be loaded. what() reads "<file>: <pointer>: <detail>"; the pointer is
/// an RFC 6901 JSON pointer ("/components/2/fields/_muzzleT"), empty for whole-file problems; the
/// file is empty when no file is concerned (no content folder at all).
class ContentError : public Error {
public:
    ContentError(std::string file, std::string pointer, std::string detail);
    /// The file as shown in messages ("content/templates/bots/Fast.json").
    const std::string& File() const { return _file; }
    const std::string& Pointer() const { return _pointer; }
    const std::string& Detail() const { return _detail; }

private:
    std::string _file;
    std::string _pointer;
    std::string _detail;
};

}  // namespace Engine
