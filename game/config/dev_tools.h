#pragma once
// Who may use the developer tools: the DEV and BAL buttons and the keys that end a round at once
// (Space wins, Return loses). A release build offers them only when DevConfig.EnableDevPanel is
// set; a development build always does.

namespace Oskerra::Quorrin::Configs {

class DevConfig;

struct DevTools {
    /// Development builds, or a developer switch that is on (`dev` may be null).
    static bool Allowed(bool developmentBuild, const DevConfig* dev);
    /// Allowed() for this build and the DevConfig of the registered MConfig.
    static bool Allowed();
    /// The round-ending keys count: tools allowed and no text field taking the keyboard.
    static bool RoundKeysArmed(bool toolsAllowed, bool textInputActive) { return toolsAllowed && !textInputActive; }
};

}  // namespace Oskerra::Quorrin::Configs
