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

} // namespace FastSteps

} // namespace modules
