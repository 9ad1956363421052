#pragma once
// Wall-clock frame samples of a benchmark scenario and their summary. Shared by `quorrin bench` and
// the bench_game program.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace Quorrin::Bench {

/// Summary of one scenario's measured frames, in milliseconds of wall time.
struct FrameStats {
    int frames = 0;
    double medianMs = 0;
    double p95Ms = 0;
    double meanMs = 0;
    double maxMs = 0;
};

/// Collects per-frame wall times; Summary sorts a copy (nearest-rank percentiles).
class FrameTimer {
public:
    using Clock = std::chrono::steady_clock;
    void Begin() { _start = Clock::now(); }
    void End() { _samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - _start).count()); }
    FrameStats Summary() const {
        FrameStats s;
        if (_samples.empty()) return s;
        std::vector<double> sorted = _samples;
        std::sort(sorted.begin(), sorted.end());
        auto rank = [&](double q) {
            std::size_t i = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
            return sorted[std::min(i, sorted.size() - 1)];
        };
        s.frames = static_cast<int>(sorted.size());
        s.medianMs = rank(0.5);
        s.p95Ms = rank(0.95);
        s.maxMs = sorted.back();
        double sum = 0;
        for (double v : sorted) sum += v;
        s.meanMs = sum / static_cast<double>(sorted.size());
        return s;
    }

private:
    Clock::time_point _start;
    std::vector<double> _samples;
};

/// Peak resident set size of this process so far, in kibibytes (getrusage).
long PeakRssKb();

}  // namespace Quorrin::Bench
