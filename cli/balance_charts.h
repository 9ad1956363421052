#pragma once
// The balance lab's charts: the sweep's rows summed up per level and policy (medians and quartiles)
// into small data files and a gnuplot script beside them, which gnuplot draws as PNG files. The
// files stay in the folder, so that a designer can change the script and draw again.

#include <string>

namespace Quorrin::Cli {

/// What drawing the charts of a sweep folder gave.
struct ChartsOutcome {
    bool drawn = false;
    std::string message;  ///< what went wrong, or how to get gnuplot; "" when drawn
};

/// Reads DIR/rounds.csv and DIR/waves.csv, writes DIR/charts/*.dat and DIR/charts/charts.gp and runs
/// gnuplot there (found on PATH) for waves_survived.png, money.png, gems.png and wave_time.png.
/// Throws Engine::Error when the rows cannot be read or the files cannot be written.
ChartsOutcome DrawCharts(const std::string& folder);

}  // namespace Quorrin::Cli
