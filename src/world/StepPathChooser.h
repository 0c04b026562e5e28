#pragma once

namespace modules {

// Chooses, from the measured time of world steps, whether the cars of the
// next step are stepped one after another on one thread or together on the
// worker threads. Handing a step to other threads costs time of its own,
// which a small population does not earn back; where the line lies depends
// on the machine and on what else runs on it, so it is measured, not set.
// Both ways compute the same, so the choice changes only the speed.
//
// Every PERIOD steps begin with TRIALS steps that alternate between the two
// ways; the rest of the period goes the way whose fastest trial step was
// faster (the fastest, as the others are the ones another program slowed).
class StepPathChooser {
public:
    static constexpr int TRIALS = 8;
    static constexpr int PERIOD = 1024;

    // Whether the next step should be stepped together.
    bool together();
    // How long the step last chosen took, in seconds.
    void record(double seconds);

private:
    int step = 0;
    bool lastTogether = false;
    double fastestAlone = 0;
    double fastestTogether = 0;
    bool choice = false;
};

} // namespace modules
