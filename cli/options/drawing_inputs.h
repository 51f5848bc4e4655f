#pragma once

// What the chart and report subcommands share: their values ([FILTER] MEDIUM
// [FLOW] PRESSURE TEMPERATURE), the gas and pressure options, the limits and
// the output file, read into the drawing's request.

#include "cli/commands/command.h"
#include "cli/options/engineering_options.h"
#include "cli/options/point_inputs.h"
#include "cli/io/removed_on_signal.h"
#include "cli/options/unit_options.h"
#include "report/chart.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tervalo::cli {

class DrawingOptions {
public:
    // withFlow: FLOW is a value (the report) rather than the --flow option
    // (the chart).
    enum class Flow { Option, Value };
    DrawingOptions(CLI::App& app, Flow flow);

    struct Inputs {
        report::ChartRequest chart;
        Gas gas;
        char32_t symbol = U'.';
        // The values as typed, by name.
        std::string filterText; // empty: both filter types
        std::string mediumText;
        std::string flowText;
        std::string pressureText;
        std::string temperatureText;
        std::optional<double> atmosphere;
        // The values converted from other units, each once: the texts
        // above are then in the model's units.
        std::vector<Conversion> conversions;
        // The operating point's own warnings (core/warnings.h).
        std::vector<PointWarning> warnings;
    };
    // Reads everything; a value that cannot be read, an unknown label or
    // incomplete inputs give the message to report on standard error
    // (exit status 1), a bad option a UsageError.
    std::optional<Inputs> read(std::string& message) const;

    const std::string& output() const { return m_output; }

private:
    Flow m_flow;
    std::unique_ptr<PointInputs> m_inputs;
    CLI::Option* m_flowOption = nullptr;
    std::string m_flowOptionText;
    CLI::Option* m_flowRange = nullptr;
    std::string m_flowRangeText;
    std::string m_languageText;
    CLI::Option* m_size = nullptr;
    std::string m_sizeText;
    std::string m_output;
};

// Writes a document through the drawing module to the output path, or to
// standard output (through a file with the default extension) when there is
// none or it is "-". Returns the exit status: 0 written, 1 inputs that admit
// no drawing (the message on standard error), 2 output that cannot be written.
int writeDocument(const std::string& output, const std::string& defaultExtension,
    const std::function<void(const std::string& path)>& write);

// A file for output that goes to standard output: made in the temporary
// folder with the extension that picks its format, copied out and removed.
// An interrupt, a termination, a hang-up or a closed pipe that ends the
// program meanwhile removes it too.
class StandardOutputFile {
public:
    explicit StandardOutputFile(const std::string& extension);
    ~StandardOutputFile();
    StandardOutputFile(const StandardOutputFile&) = delete;
    StandardOutputFile& operator=(const StandardOutputFile&) = delete;
    const std::string& path() const { return m_path; }
    // Copies the file to standard output; OutputError when that fails.
    void copyOut() const;

private:
    std::string m_path;
    std::optional<RemovedOnSignal> m_removedOnSignal;
};

} // namespace tervalo::cli
