#pragma once

namespace modules {

// Chooses, from the measured time of world steps, whether the cars of the
// next step are stepped one after another on one thread or together on the
// worker threads. Handing a step to other threads costs time of its own,
// which a small population does not earn back; where the line lies depends
// on the machine and on what else runs on it, so it is measured, not set.
// Both ways compute the same, so the choice changes only the speed.
//
// A period of PERIOD steps begins with TRIALS steps that try each way in
// runs of RUN steps, in turn; the rest of the period goes the way whose
// trial steps took less time by their median. The first step of a run is
// not counted: it pays for the change of way, as the cars' data moves to
// the caches of the threads that now step them. The median, as a few steps
// slowed by another program, or sped by a lull in the work, must not decide.
// Trials of the slower way cost time; while one way wins by CLEAR_MARGIN or
// more, the trials are skipped for 1, 2, 4 and up to MOST_SKIPPED periods.
class StepPathChooser {
public:
    static constexpr int RUN = 4;
    static constexpr int TRIALS = 6 * RUN;
    static constexpr int PERIOD = 512;
    static constexpr double CLEAR_MARGIN = 1.5;
    static constexpr int MOST_SKIPPED = 16;

    // Whether the next step should be stepped together.
    bool together();
    // How long the step last chosen took, in seconds.
    void record(double seconds);

private:
    static constexpr int COUNTED = TRIALS / 2 - TRIALS / (2 * RUN);

    static double median(double* times);
    void decide();

    int step = 0;
    bool trying = true;
    bool lastTogether = false;
    double timesAlone[COUNTED] = {};
    double timesTogether[COUNTED] = {};
    int countedAlone = 0;
    int countedTogether = 0;
    bool choice = false;
    int skipped = 0;
    int toSkip = 0;
};

} // namespace modules
