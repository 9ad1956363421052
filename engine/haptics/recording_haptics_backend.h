#pragma once
// The headless haptics backend: rumbles nothing, records requests and rumbles, and reports haptics
// support or not as a test tells it (the game behaves differently on either kind of device).

#include <vector>

#include "engine/haptics/haptics_backend.h"

namespace Engine {

/// One recorded rumble.
struct RecordedRumble {
    float strength = 0;  ///< 0..1
    int milliseconds = 0;
    double realTime = 0;
    std::int64_t frame = 0;
};

class RecordingHapticsBackend final : public HapticsBackend {
public:
    explicit RecordingHapticsBackend(bool supportsHaptics = false) : _supports(supportsHaptics) {}
    std::string_view Name() const override { return "recording"; }
    bool SupportsHaptics() const override { return _supports; }
    void SetSupportsHaptics(bool supports) { _supports = supports; }
    void Rumble(float strength, int milliseconds) override;
    void StopRumble() override { ++_stops; }
    void Note(const HapticRequest& request) override { _requests.push_back(request); }

    const std::vector<HapticRequest>& Requests() const { return _requests; }
    const std::vector<RecordedRumble>& Rumbles() const { return _rumbles; }
    int StopCount() const { return _stops; }
    void Clear();

private:
    bool _supports;
    std::vector<HapticRequest> _requests;
    std::vector<RecordedRumble> _rumbles;
    int _stops = 0;
};

}  // namespace Engine
