#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <irrlicht.h>

namespace modules {

class AtomicFile;
class HeadlessOptions;
class PopulationRecorder;
class World;

// velmora-headless: the program's World, cars, sensors and Evolver on the
// null driver, stepped as the frame loop's fast mode steps them, with the
// engine clock driven by the steps instead of the wall clock.
class HeadlessRunner {
public:
    // Engine time per world step, as the frame loop would see it between
    // two fast-mode passes; never 0, which would reset collision response.
    static constexpr irr::u32 STEP_MILLISECONDS = 33;

    // Where the CSV goes, asked for only once the engine has started, so
    // that a run that cannot start leaves every file alone. Null, after one
    // line on the runner's errors, when there is nowhere to write.
    using OutputOpener = std::function<std::ostream*()>;

    // `errors` takes the seed line, failures, the engine's messages, the
    // progress line and the closing line. When standard output is a
    // terminal, CSV rows written there may meet the progress line.
    HeadlessRunner(std::ostream& errors, bool showProgress, bool standardOutputIsTerminal = false);

    // The whole program: the process's exit status (0 done, 1 failed, 2 an
    // invalid command line). The CSV goes to --out, or to standardOutput
    // when --out is missing or "-".
    int main(const std::vector<std::string>& arguments, std::ostream& standardOutput);

    // One run with the seed and parameters of `options`, from a random or
    // a loaded population; false, after one line on `errors`, when the
    // engine cannot start, there is nowhere to write, or the population
    // could not be saved at the end.
    bool run(const HeadlessOptions& options, const OutputOpener& openOutput);
    bool run(const HeadlessOptions& options, std::ostream& csv);

private:
    int writeToFile(const HeadlessOptions& options);
    // Opens the file --save names, if any; false, after one line on
    // `errors`, when it cannot be written.
    bool openSaveFile(const HeadlessOptions& options, AtomicFile& saveFile);
    // Steps the world from the engine time `now` until `generations` are
    // recorded, with the CSV's rows, the progress line and the recorder
    // listening; then says how the run went.
    void stepGenerations(World& world, int generations, irr::u32 now, std::ostream& csv, PopulationRecorder* recorder);

    std::ostream& errors;
    bool showProgress;
    bool standardOutputIsTerminal;
};

} // namespace modules
