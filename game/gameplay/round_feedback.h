#pragma once
// The feedback that marks the end of a round, which belongs to the presentation folder above
// gameplay. MGame calls it at a fixed point of its end sequence (see mgame.h); the presentation
// folder implements and installs it.

namespace Oskerra::Quorrin::AppManagers {

class RoundFeedback {
public:
    static constexpr const char* kInstalledBy = "Oskerra::Quorrin::RegisterPresentationTypes()";

    /// End, right after the win and lose bindings were cleared and before the 0.5 s pause: the win
    /// or lose vibration.
    virtual void PlayRoundEnd(bool victory) = 0;

protected:
    ~RoundFeedback() = default;
};

}  // namespace Oskerra::Quorrin::AppManagers
