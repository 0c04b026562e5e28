#pragma once

namespace modules {

// When the highlight, and with it the camera that follows the best car,
// looks for the fittest car. At normal speed it keeps a car a few seconds,
// so that the camera stays calm; a pick among cars of which none has scored
// is no pick, since every car is then as fit as the first. In fast mode a
// generation is shorter than that calm, so it looks at every frame.
namespace HighlightRule {

// Whether it looks now, with `calmLeft` seconds of the last pick's calm left.
bool looksNow(float calmLeft, bool fast);
// Whether taking a car of this fitness begins a calm; otherwise it looks
// again at the next frame.
bool beginsCalm(float fitness);

} // namespace HighlightRule

} // namespace modules
