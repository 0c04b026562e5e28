#pragma once

namespace modules {

// What the window draws of one car, given what the user has hidden (keys L
// and B). Drawing only: every car is simulated alike.
class CarView {
public:
    static bool bodyDrawn(bool followed, bool otherCarsHidden);
    static bool sensorLinesDrawn(bool followed, bool sensorLinesHidden, bool otherCarsHidden);
};

} // namespace modules
