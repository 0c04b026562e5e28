#pragma once

namespace modules {

// How fast mode shares the window's time between stepping the world and
// drawing: the world steps in batches between frames, and the window polls
// its events once a batch rather than once a step.
namespace FastSteps {

// The least share of the time the world gets: frames come 30 times a second
// while they cost at most the rest of the time; a dearer frame delays the
// next one instead, so that an arena too large to draw that often still
// steps rather than only being drawn.
constexpr double WORLD_SHARE = 0.5;
// The longest batch, half a frame: the window answers events within a
// frame, and a drawn frame is shown within half a frame.
constexpr double LONGEST_BATCH_MILLISECONDS = 1000.0 / 60;
// Bounds a batch whatever the steps measured before it.
constexpr unsigned MOST_STEPS = 100000;

// Milliseconds to step the world before the next frame, given the time since
// the last frame began and what it cost; none left (0 or less) means the
// frame is due.
double millisecondsBeforeFrame(double sinceFrameBegan, double frameCost);

// How many steps of the measured length fit into the given milliseconds,
// at most a batch's worth and at least one; an unmeasured step length (0)
// gives one step.
unsigned stepsWithin(double milliseconds, double millisecondsPerStep);

// What a batch does after a step. A batch that ends only with the time
// before the next frame shows generations in progress; one that ended with
// its generation would show most frames with every car at its start. The
// events are polled between generations, so that Ctrl+S saves the
// generation that just ended and a pause or Stop comes before the next.
enum class AfterStep { NEXT_STEP, POLL_EVENTS_AND_GO_ON, END_BATCH };
AfterStep afterStep(unsigned stepsDone, unsigned stepsWanted, bool generationEnded);

} // namespace FastSteps

} // namespace modules
