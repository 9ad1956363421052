#pragma once
// Named operations for the console's `do NAME [ARGS...]`: one registry per runtime
// (runtime.Service<Automation::Actions>()). The engine registers `time.scale X`; the game adds the
// shortcuts its scenario tests need.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/fwd.h"

namespace Engine::Automation {

class Actions {
public:
    /// Runs with the words after the action's name; returns the text that follows "ok " in the
    /// answer ("" for a bare "ok"). Throws Engine::Error for bad arguments (the answer is the message).
    using Action = std::function<std::string(const std::vector<std::string>& args)>;

    /// Registers the engine's actions: time.scale X (0 freezes game time).
    explicit Actions(Runtime& runtime);

    /// Adds a named action. Throws ArgumentNullError for an empty action, ArgumentOutOfRangeError for
    /// a name that is empty or holds white space, DuplicateKeyError when the name is taken.
    void Add(const std::string& name, Action action);
    /// Removes an action; nothing when absent.
    void Remove(const std::string& name);
    bool Has(const std::string& name) const { return _actions.count(name) != 0; }
    /// Runs an action; throws KeyNotFoundError naming the known actions when absent.
    std::string Run(const std::string& name, const std::vector<std::string>& args) const;
    /// Every registered name, sorted.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Action> _actions;
};

/// Parses a finite number for an argument; throws ParseError naming `what`.
double ParseNumber(const std::string& text, const std::string& what);

}  // namespace Engine::Automation
