/*
 * Captures raw return addresses cheaply and turns them into text only on request. ToString has
 * backtrace_symbols render the addresses, Describe cuts each line into symbol and module, and
 * Demangle restores the C++ name. Each stage falls back to rawer text when it fails.
 */
#include "framework/managers/stack_trace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace Trevalo::Core::ManagersCore {
namespace {

std::string Demangle(const std::string& mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. Names that
    // are not mangled C++ give a non-zero status and are returned unchanged.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : mangled;
}

// backtrace_symbols gives "module(symbol+offset) [address]"; the symbol part may be empty.
std::string Describe(std::string_view raw) {
    const auto open = raw.find('(');
    // Searching from the bracket keeps a plus sign in the module path from being taken for the
    // offset.
    const auto plus = raw.find('+', open == std::string_view::npos ? 0 : open);
    const auto close = raw.find(')', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || close == std::string_view::npos) return "  at " + std::string(raw);
    const std::string module(raw.substr(0, open));
    const std::size_t symbolEnd = plus != std::string_view::npos && plus < close ? plus : close;
    // For "game(_Z3runv+0x1a) [0x4011]", open is 4 and plus is 12, so 7 characters give "_Z3runv"
    // and the line reads "  at run() in game".
    const std::string symbol(raw.substr(open + 1, symbolEnd - open - 1));
    if (symbol.empty()) return "  at " + std::string(raw.substr(close + 1 < raw.size() ? close + 2 : close)) + " in " + module;
    return "  at " + Demangle(symbol) + " in " + module;
}

}  // namespace

StackTrace StackTrace::Capture(int skipFrames) {
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    StackTrace trace;
    // Frame 0 is Capture itself, so skipFrames of 2 starts at frame 3; a negative value counts as
    // 0.
    const int first = 1 + (skipFrames > 0 ? skipFrames : 0);
    if (count > first) trace._frames.assign(frames + first, frames + count);
    return trace;
}

std::string StackTrace::ToString() const {
    const int count = static_cast<int>(_frames.size());
    std::unique_ptr<char*, void (*)(void*)> symbols(count > 0 ? backtrace_symbols(_frames.data(), count) : nullptr, std::free);
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (!out.empty()) out += '\n';
        out += symbols ? Describe(symbols.get()[i]) : "  at " + std::to_string(reinterpret_cast<std::uintptr_t>(_frames[i]));
    }
    return out;
}

}  // namespace Trevalo::Core::ManagersCore
