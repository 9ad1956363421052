#pragma once
// Named read-only values for the console's `get NAME`: one registry per runtime
// (runtime.Service<Automation::Values>()). The engine registers the clock and the screen; modules and
// the game add their own (player data fields, the current window, the level's wave, ...).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/fwd.h"

namespace Engine::Automation {

class Values {
public:
    /// Produces the value as text at the moment it is read; may throw Engine::Error when the value
    /// cannot be read now (the console answers with the error's message).
    using Getter = std::function<std::string()>;

    /// Registers the engine's values: frame, time.game, time.real, time.scale, screen.
    explicit Values(Runtime& runtime);

    /// Adds a named value. Names are non-empty and contain no white space; throws ArgumentNullError
    /// for an empty getter, ArgumentOutOfRangeError for a bad name, DuplicateKeyError when taken.
    void Add(const std::string& name, Getter getter);
    /// Removes a value; nothing when absent (an owner going away may not know whether it was added).
    void Remove(const std::string& name);
    bool Has(const std::string& name) const { return _getters.count(name) != 0; }
    /// The value's current text; throws KeyNotFoundError naming the known values when absent.
    std::string Get(const std::string& name) const;
    /// Every registered name, sorted.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Getter> _getters;
};

/// Seconds and other measures as short, locale-free text: at most six decimals, trailing zeros
/// dropped ("2", "0.5", "1.016667").
std::string FormatNumber(double value);
/// Checks a registry name (non-empty, no white space); throws ArgumentOutOfRangeError.
void CheckName(const std::string& name, const char* what);

}  // namespace Engine::Automation
