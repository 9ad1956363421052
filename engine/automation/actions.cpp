/*
 * Keeps a map from names to callables and runs the one asked for, and parses strict decimal
 * numbers for arguments. The constructor registers its own entry through Add, so the same name and
 * duplicate checks apply to it.
 */
#include "engine/automation/actions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/automation/values.h"
#include "engine/core/errors.h"
#include "engine/core/time.h"

namespace Engine::Automation {

double ParseNumber(const std::string& text, const std::string& what) {
    // strtod accepts "inf", "nan" and hexadecimal; only plain finite decimals are meant here.
    const bool plain = !text.empty() && text.find_first_not_of("+-.0123456789eE") == std::string::npos;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    const double v = plain ? std::strtod(text.c_str(), &end) : 0;
    // Comparing end with the text's end rejects leftovers: "1-2" passes the character filter, but
    // strtod stops after the 1. When plain is false, end is still null and the first test settles
    // the matter.
    if (!plain || end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v))
        throw ParseError(what + " must be a number, not '" + text + "'");
    return v;
}

Actions::Actions(Runtime&) {
    Add("time.scale", [](const std::vector<std::string>& args) {
        if (args.size() != 1) throw ParseError("usage: do time.scale X");
        Time::SetTimeScale(static_cast<float>(ParseNumber(args[0], "the time scale")));
        // The answer is the scale read back, not an echo of the argument.
        return FormatNumber(Time::TimeScale());
    });
}

void Actions::Add(const std::string& name, Action action) {
    CheckName(name, "action");
    // An empty std::function would otherwise fail only when run, with std::bad_function_call.
    if (!action) throw ArgumentNullError("action");
    // Without this check emplace would silently keep the old entry and drop the new one.
    if (Has(name)) throw DuplicateKeyError("An action named '" + name + "' is already registered.");
    _actions.emplace(name, std::move(action));
}

void Actions::Remove(const std::string& name) { _actions.erase(name); }

std::string Actions::Run(const std::string& name, const std::vector<std::string>& args) const {
    auto it = _actions.find(name);
    if (it == _actions.end()) {
        std::string known;
        for (const auto& n : Names()) known += (known.empty() ? "" : ", ") + n;
        throw KeyNotFoundError("unknown action '" + name + "' (known: " + known + ")");
    }
    return it->second(args);
}

std::vector<std::string> Actions::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, action] : _actions) out.push_back(name);
    return out;
}

}  // namespace Engine::Automation
