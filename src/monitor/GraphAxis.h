#pragma once

namespace modules {

// A graph axis over round numbers: it reaches from a multiple of its step
// below the data to one above, the step being 1, 2 or 5 times a power of
// ten, and a tick sits at every step.
class GraphAxis {
public:
    double low = 0;
    double high = 1;
    double step = 1;

    // The finest such axis that holds dataLow..dataHigh in at most
    // maxIntervals steps (two at least), none smaller than minimumStep. An
    // empty range grows upwards by its size or one unit, whichever is larger;
    // a range that is not finite becomes 0..1.
    static GraphAxis fit(double dataLow, double dataHigh, int maxIntervals, double minimumStep = 0);

    int tickCount() const;
    double tick(int index) const;
    // Where value falls between the pixel at low (from) and the one at high (to).
    float toPixel(double value, float from, float to) const;
};

} // namespace modules
