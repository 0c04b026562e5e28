#pragma once

namespace modules {

// How fast mode shares the window's time between stepping the world and
// drawing: the world steps in batches between frames, and the window polls
// its events once a batch rather than once a step.
namespace FastSteps {

// The least share of the time the world gets: a frame that costs more than
// the rest of it delays the next frame instead, so that an arena too large
// to draw 30 times a second still runs near the batch program's speed.
constexpr double WORLD_SHARE = 0.9;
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

} // namespace FastSteps

} // namespace modules
