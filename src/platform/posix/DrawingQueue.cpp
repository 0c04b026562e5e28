/*
 * Flushes OpenGL's queued commands without waiting for them to finish.
 */
#include "platform/DrawingQueue.h"

#include <GL/gl.h>

namespace modules {

void startDrawing(irr::video::IVideoDriver& driver)
{
    if (driver.getDriverType() == irr::video::EDT_OPENGL)
        glFlush();
}

} // namespace modules
