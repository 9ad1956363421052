/*
 * Turns rounds.csv and waves.csv in a folder into gnuplot data files and a script, then has
 * gnuplot draw them if it is installed. DrawCharts groups the rows by level and series, reduces
 * each group to a Spread and writes the figures as blocks of text. The script addresses those
 * blocks by number, so the order of writing and the order of counting must stay the same. An
 * unreadable table or a missing column throws, while a lack of rounds, a missing gnuplot or its
 * failure comes back as an outcome with a message.
 */
#include "cli/balance_charts.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <vector>

#include "cli/worker_pool.h"
#include "engine/assets/csv_reader.h"
#include "engine/core/errors.h"

namespace Quorrin::Cli {
namespace {

namespace fs = std::filesystem;

// A CSV file with a header line, its cells by column name.
struct Table {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;

    std::size_t Column(const std::string& name, const std::string& file) const {
        const auto it = std::find(columns.begin(), columns.end(), name);
        if (it == columns.end()) throw Engine::Error(file + " has no column " + name);
        return static_cast<std::size_t>(it - columns.begin());
    }
};

Table ReadTable(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Engine::Error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    Table t;
    for (const Engine::CsvRecord& r : Engine::ReadCsv(text.str())) {
        std::vector<std::string> cells;
        for (const Engine::CsvCell& c : r.cells) cells.push_back(c.text);
        // The first record becomes the header. A file with a header alone gives no rows, which is
        // not an error here; DrawCharts deals with it.
        if (t.columns.empty()) t.columns = std::move(cells);
        else t.rows.push_back(std::move(cells));
    }
    if (t.columns.empty()) throw Engine::Error(file.string() + " is empty");
    return t;
}

struct Spread {
    double min = 0, p25 = 0, median = 0, p75 = 0, max = 0, mean = 0;
    std::size_t n = 0;
};

// Quartiles by linear interpolation between the closest ranks.
Spread SpreadOf(std::vector<double> v) {
    Spread s;
    s.n = v.size();
    // Without values the size minus one would wrap around and the mean would divide by zero; the
    // zeros with n = 0 tell the caller so.
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    auto at = [&v](double q) {
        // For 2, 4, 6, 10 and q = 0.25 the position is 0.75, which gives 2 + (4 - 2) * 0.75 = 3.5.
        const double pos = q * static_cast<double>(v.size() - 1);
        const std::size_t lo = static_cast<std::size_t>(pos);
        const std::size_t hi = std::min(lo + 1, v.size() - 1);
        return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
    };
    s.min = v.front(), s.max = v.back(), s.p25 = at(0.25), s.median = at(0.5), s.p75 = at(0.75);
    s.mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    return s;
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Also catches a file that could not be opened, since the failed state stays set through the
    // write.
    if (!out) throw Engine::Error("cannot write " + file.string());
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// A further entry in kCurves is enough for another chart: file names its data and its image, and
// column must exist in waves.csv, or Table::Column throws.
struct Curve {
    const char* file;
    const char* column;
    const char* title;
    const char* ylabel;
};

constexpr Curve kCurves[] = {
    {"money", "earned", "Money earned by the start of each wave", "money earned"},
    {"gems", "gems", "Gems earned by the start of each wave", "gems earned"},
    {"wave_time", "clear", "Time per wave: from its start to its last bot's death", "seconds"},
};

}  // namespace

ChartsOutcome DrawCharts(const std::string& folderText) {
    const fs::path folder(folderText);
    const Table rounds = ReadTable(folder / "rounds.csv");
    const Table waves = ReadTable(folder / "waves.csv");
    const std::string roundsName = (folder / "rounds.csv").string(), wavesName = (folder / "waves.csv").string();

    // Series: a policy, with its speed when the sweep has several; in the order the rows give them.
    const std::size_t rLevel = rounds.Column("level", roundsName), rPolicy = rounds.Column("policy", roundsName),
                      rSpeed = rounds.Column("speed", roundsName), rWaves = rounds.Column("waves", roundsName);
    std::vector<std::string> speeds;
    for (const auto& r : rounds.rows)
        if (std::find(speeds.begin(), speeds.end(), r[rSpeed]) == speeds.end()) speeds.push_back(r[rSpeed]);
    // Needs the finished list of speeds, as names depend on its length: one speed gives attack,
    // two give attack at 1.5x and attack at 2x.
    auto seriesOf = [&speeds](const std::string& policy, const std::string& speed) {
        return speeds.size() > 1 ? policy + " at " + speed + "x" : policy;
    };
    std::vector<std::string> series;
    std::vector<int> levels;
    std::map<std::pair<int, std::string>, std::vector<double>> survived;
    for (const auto& r : rounds.rows) {
        const std::string s = seriesOf(r[rPolicy], r[rSpeed]);
        if (std::find(series.begin(), series.end(), s) == series.end()) series.push_back(s);
        const int level = std::stoi(r[rLevel]);
        if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(level);
        survived[{level, s}].push_back(std::stod(r[rWaves]));
    }
    // Returns before the code below divides by the number of series and takes the first and last
    // level.
    if (series.empty()) return {false, roundsName + " holds no rounds; nothing to draw"};
    std::sort(levels.begin(), levels.end());

    const fs::path charts = folder / "charts";
    fs::create_directories(charts);

    // Waves survived: one block per series, one line per level.
    std::string dat = "# level min p25 median p75 max mean rounds\n";
    for (const std::string& s : series) {
        dat += "# " + s + "\n";
        for (int level : levels) {
            const Spread sp = SpreadOf(survived[{level, s}]);
            if (sp.n) dat += fmt::format("{} {} {} {} {} {} {:.3f} {}\n", level, sp.min, sp.p25, sp.median, sp.p75, sp.max, sp.mean, sp.n);
        }
        // Two blank lines end a gnuplot data block, so the position of a series is its index in
        // the script.
        dat += "\n\n";
    }
    WriteFile(charts / "waves_survived.dat", dat);

    // The boxes of a level share 0.8 of the unit between levels: two series get 0.4 each, and 0.2
    // stays free.
    const double width = 0.8 / static_cast<double>(series.size());
    std::string gp = "# Drawn by `quorrin balance charts`; edit and run `gnuplot charts.gp` in this folder to draw again.\n"
                     "set terminal pngcairo size 1200,480 font \"DejaVu Sans,10\" noenhanced\n"
                     "set grid ytics\nset key outside right top\nset style fill solid 0.35 border -1\n";
    std::string xtics;
    for (int level : levels) xtics += fmt::format("{}\"Level {}\" {}", xtics.empty() ? "" : ", ", level, level);
    gp += "set output 'waves_survived.png'\n";
    gp += "set title \"Waves survived per round (box: middle half of the rounds, bar: median, diamond: mean, whiskers: fewest and most)\"\n";
    gp += fmt::format("set xtics ({})\nset xrange [{}:{}]\nset yrange [0:*]\nset ylabel \"waves\"\nset boxwidth {}\n", xtics,
                      levels.front() - 0.6, levels.back() + 0.6, width * 0.85);
    std::string plot;
    for (std::size_t i = 0; i < series.size(); ++i) {
        // Centres the group on its level: two series land at -0.2 and +0.2.
        const double offset = -0.4 + width * (static_cast<double>(i) + 0.5);
        const std::string x = fmt::format("($1{:+.4f})", offset);
        // Candlesticks take box bottom, whisker bottom, whisker top and box top, here p25, min,
        // max and p75. The second layer collapses its box to the median and so draws a bar; the
        // third marks the mean.
        plot += fmt::format("{}'waves_survived.dat' index {} using {}:3:2:6:5 with candlesticks lc {} title {} whiskerbars, \\\n"
                            "  '' index {} using {}:4:4:4:4 with candlesticks lc {} lw 3 notitle, \\\n"
                            "  '' index {} using {}:7 with points pt 13 ps 1.2 lc {} notitle",
                            plot.empty() ? "plot " : ", \\\n  ", i, x, i + 1, Quoted(series[i]), i, x, i + 1, i, x, i + 1);
    }
    gp += plot + "\n";

    // The curves: one block per level and series, one line per wave.
    const std::size_t wLevel = waves.Column("level", wavesName), wPolicy = waves.Column("policy", wavesName),
                      wSpeed = waves.Column("speed", wavesName), wWave = waves.Column("wave", wavesName);
    for (const Curve& curve : kCurves) {
        const std::size_t column = waves.Column(curve.column, wavesName);
        // Keys sort by wave number within a level and series, so wave 10 follows 9 and the line is
        // drawn from left to right.
        std::map<std::tuple<int, std::string, int>, std::vector<double>> values;
        for (const auto& r : waves.rows)
            if (!r[column].empty()) values[{std::stoi(r[wLevel]), seriesOf(r[wPolicy], r[wSpeed]), std::stoi(r[wWave])}].push_back(std::stod(r[column]));
        std::string data = "# wave p25 median p75 rounds\n";
        // Undoes what the box chart set, the level names on the axis and its fixed range, since
        // settings persist within a script.
        gp += fmt::format("set output '{}.png'\nunset xtics\nset xtics\nset autoscale x\nset yrange [0:*]\nset key inside top left\n"
                          "set xlabel \"wave\"\nset ylabel {}\n",
                          curve.file, Quoted(curve.ylabel));
        gp += fmt::format("set multiplot layout 1,{} title {}\n", levels.size(),
                          Quoted(std::string(curve.title) + " (line: median; band: middle half of the rounds that reached the wave)"));
        int block = 0;
        for (int level : levels) {
            std::string panel;
            // The block number runs on over all levels, as the data file does: with two series the
            // second level starts at block 2.
            for (std::size_t i = 0; i < series.size(); ++i, ++block) {
                data += fmt::format("# Level {}, {}\n", level, series[i]);
                bool any = false;
                for (const auto& [key, v] : values) {
                    if (std::get<0>(key) != level || std::get<1>(key) != series[i]) continue;
                    const Spread sp = SpreadOf(v);
                    data += fmt::format("{} {} {} {} {}\n", std::get<2>(key), sp.p25, sp.median, sp.p75, sp.n);
                    any = true;
                }
                data += "\n\n";
                if (!any) continue;
                // The band spans columns 2 and 4, p25 to p75, under the median in column 3; both
                // take the series' colour, which is the same in all panels.
                panel += fmt::format("{}'{}.dat' index {} using 1:2:4 with filledcurves fs transparent solid 0.15 lc {} notitle, \\\n"
                                     "  '' index {} using 1:3 with linespoints lc {} pt 7 ps 0.4 title {}",
                                     panel.empty() ? "plot " : ", \\\n  ", curve.file, block, i + 1, block, i + 1, Quoted(series[i]));
            }
            gp += fmt::format("set title \"Level {}\"\n", level);
            // A panel without a single value (no wave cleared there) still takes its place.
            gp += panel.empty() ? "set label 1 \"no data\" at graph 0.5,0.5 center\nplot [0:1] [0:1] NaN notitle\nunset label 1\n" : panel + "\n";
        }
        gp += "unset multiplot\n";
        WriteFile(charts / (std::string(curve.file) + ".dat"), data);
    }
    WriteFile(charts / "charts.gp", gp);

    // Looked up after the data and the script are written, so they can be drawn later by hand.
    const std::string gnuplot = FindOnPath("gnuplot");
    if (gnuplot.empty())
        return {false, "gnuplot is not installed, so the charts were not drawn (the CSV files and " + (charts / "charts.gp").string() +
                           " are written). Install it with `sudo apt-get install gnuplot-nox`, then run `quorrin balance charts " + folderText + "`."};
    // Run inside the charts folder, as the script names its files without a path.
    const ProcessResult r = RunProcess(gnuplot, {"charts.gp"}, charts.string());
    if (r.exitCode != 0) return {false, "gnuplot could not draw the charts (" + charts.string() + "/charts.gp): " + r.err};
    return {true, {}};
}

}  // namespace Quorrin::Cli
