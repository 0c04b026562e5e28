/*
 * The followed car's body is drawn whatever is hidden; sensor lines also need their car's body
 * drawn.
 */
#include "monitor/CarView.h"

namespace modules {

bool CarView::bodyDrawn(bool followed, bool otherCarsHidden)
{
    return followed || !otherCarsHidden;
}

bool CarView::sensorLinesDrawn(bool followed, bool sensorLinesHidden, bool otherCarsHidden)
{
    return !sensorLinesHidden && bodyDrawn(followed, otherCarsHidden);
}

} // namespace modules
