#pragma once

namespace modules {

// How fast mode shares the window's time between the world's steps and the
// frames: the world waits for a frame only while the frame reads the world,
// the scene or the panel (see Engine::runFastPass).
namespace FastSteps {

// The least share of the time the world gets: frames come 30 times a second
// while what they keep the world waiting costs at most the rest of the
// time; a dearer frame delays the next one instead, so that an arena too
// large to draw that often still steps rather than only being drawn.
constexpr double WORLD_SHARE = 0.5;

// Milliseconds the world steps before the next frame, given the time since
// the last frame began and what it kept the world waiting; none left (0 or
// less) means the frame is due.
double millisecondsBeforeFrame(double sinceFrameBegan, double frameCost);

// The threads that step the world, of the `chosen` number: in fast mode the
// window's thread draws on a core of its own while the world steps, so the
// world takes one fewer, at least one.
unsigned worldThreads(unsigned chosen, bool fast);

} // namespace FastSteps

} // namespace modules
