/*
 * Sends queued OpenGL commands on their way without waiting for them to finish.
 */
#include "platform/DrawingQueue.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <GL/gl.h>

namespace modules {

void startDrawing(irr::video::IVideoDriver& driver)
{
    if (driver.getDriverType() == irr::video::EDT_OPENGL)
        glFlush();
}

} // namespace modules
