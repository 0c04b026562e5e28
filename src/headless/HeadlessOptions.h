#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "evolution/EvolutionParameters.h"
#include "evolution/SavedPopulation.h"
#include "parameters/CommandLine.h"
#include "parameters/ParameterTexts.h"

namespace modules {

// The command line of velmora-headless, read by the rules both programs
// share (CommandLine). The ten evolution parameters are read and limited
// exactly as the control panel reads its boxes.
class HeadlessOptions {
public:
    static constexpr int DEFAULT_GENERATIONS = 10;
    static constexpr int MAX_GENERATIONS = 1000000;
    static constexpr int MAX_THREADS = 256;

    unsigned seed = 0;
    bool seedGiven = false;
    int generations = DEFAULT_GENERATIONS;
    // Threads that step the world; 0 means one per core.
    unsigned threads = 0;
    EvolutionParameters parameters;
    // The --out name that means standard output.
    static constexpr const char* STANDARD_OUTPUT_NAME = "-";

    // Empty means standard output.
    std::string outPath;
    // Empty means none.
    std::string savePath;
    std::string checkpointPath;
    int checkpointEvery = 1;
    std::string loadPath;
    // What loadPath holds; its values are the defaults of the command line.
    std::optional<SavedPopulation> loaded;
    bool helpRequested = false;
    // Only check the command line: the sweep script asks before it launches runs.
    bool checkOnly = false;
    bool versionRequested = false;

    // Empty on success; otherwise the one line that tells the user what is
    // wrong, and the options are left as parsing got them.
    std::string parse(const std::vector<std::string>& arguments);

    // The engine works from the folder that holds the media, so the files a
    // run writes are pinned, before it starts, to the folder the user named
    // them from. Absolute names and --out - (standard output) stay as they are.
    void anchorFilesIn(const std::filesystem::path& folder);

    // Every option, as --help and the manual list them.
    static const std::vector<OptionSpec>& options();
    // --help's text, written from the option table.
    static std::string usage();
    // The line --version prints.
    static std::string versionLine();

private:
    // What the line gives of the panel's values: the boxes' texts, which
    // boxes it gives, and the selector, -1 when not given.
    struct GivenValues {
        ParameterTexts::Texts texts;
        ParameterTexts::Edited boxes{};
        irr::s32 selectorType = -1;
    };

    // These return as parse does. One option of the line, kept in these
    // options or, for the panel's values, in `given`.
    std::string readOption(const std::string& name, const std::string& value, GivenValues& given);
    // The values the line gives over `base` (the defaults or the loaded
    // run's), judged exactly as the panel judges its boxes.
    std::string settleParameters(GivenValues& given, EvolutionParameters base);
};

} // namespace modules
