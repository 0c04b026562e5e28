/*
 * Gives the window its large and small icons from the executable's own resource, each loaded at
 * the size the system asks for.
 */
#include "platform/WindowIcon.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

using namespace irr;

namespace modules {

namespace {

// The icon's resource number in packaging/windows/velmora.rc.
constexpr int ICON_RESOURCE = 1;

void setIcon(HWND window, WPARAM kind, int width, int height)
{
    // LR_SHARED leaves the icon to the system, so it is not destroyed here.
    HANDLE icon = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(ICON_RESOURCE), IMAGE_ICON, width, height,
                             LR_DEFAULTCOLOR | LR_SHARED);
    // If loading fails, the window keeps the icon it has.
    if (icon)
        SendMessageA(window, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
}

} // namespace

void showWindowIcon(IrrlichtDevice& device)
{
    video::IVideoDriver* driver = device.getVideoDriver();
    // The window handle is read from the OpenGL member of the exposed data.
    if (!driver || driver->getDriverType() != video::EDT_OPENGL)
        return;
    HWND window = static_cast<HWND>(driver->getExposedVideoData().OpenGLWin32.HWnd);
    if (!window)
        return;
    setIcon(window, ICON_BIG, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    setIcon(window, ICON_SMALL, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
}

} // namespace modules
