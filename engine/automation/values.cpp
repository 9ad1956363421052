/*
 * Keeps a registry of named getters whose values are read as text, along with the number
 * formatting and name check it relies on. The constructor registers the built-in clock and screen
 * values through the same Add that serves later ones. Getters run at each Get, so an answer is
 * current and not a stored copy.
 */
#include "engine/automation/values.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/main_loop.h"
#include "engine/platform/input.h"

namespace Engine::Automation {

std::string FormatNumber(double value) {
    if (!std::isfinite(value)) return fmt::format("{}", value);
    // 1.5 becomes "1.500000", then "1.5"; 100 becomes "100.000000", then "100.", then "100". The
    // point stops the stripping, so zeros before it survive.
    std::string s = fmt::format("{:.6f}", value);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0000001 rounds to "-0.000000" and would otherwise print as "-0".
    if (s == "-0") s = "0";
    return s;
}

void CheckName(const std::string& name, const char* what) {
    // The character is taken as unsigned because isspace is undefined for negative values.
    const bool blank = std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (name.empty() || blank) throw ArgumentOutOfRangeError("name", std::string("A ") + what + " name is a non-empty word without spaces.");
}

Values::Values(Runtime& runtime) {
    Clock& clock = runtime.GetClock();
    // The getters hold the clock by reference, so the runtime's clock must outlive this object.
    Add("frame", [&clock] { return std::to_string(clock.frameCount); });
    Add("time.game", [&clock] { return FormatNumber(clock.gameTime); });
    Add("time.real", [&clock] { return FormatNumber(clock.realTime); });
    Add("time.scale", [&clock] { return FormatNumber(clock.timeScale); });
    Add("screen", [] { return std::to_string(Screen::Width()) + "x" + std::to_string(Screen::Height()); });
}

void Values::Add(const std::string& name, Getter getter) {
    CheckName(name, "value");
    if (!getter) throw ArgumentNullError("getter");
    if (Has(name)) throw DuplicateKeyError("A value named '" + name + "' is already registered.");
    _getters.emplace(name, std::move(getter));
}

void Values::Remove(const std::string& name) { _getters.erase(name); }

std::string Values::Get(const std::string& name) const {
    auto it = _getters.find(name);
    if (it == _getters.end()) {
        std::string known;
        for (const auto& n : Names()) known += (known.empty() ? "" : ", ") + n;
        throw KeyNotFoundError("unknown value '" + name + "' (known: " + known + ")");
    }
    return it->second();
}

std::vector<std::string> Values::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, getter] : _getters) out.push_back(name);
    return out;
}

}  // namespace Engine::Automation
