"""Asks a window to close as a window manager does for its title bar's X
(WM_DELETE_WINDOW), which Xvfb, having no window manager, cannot.
Usage: close_window.py            names WM_DELETE_WINDOW on the server, as a
                                  window manager does at login: the engine
                                  offers it only if the server knows it
       close_window.py WINDOW_ID  asks the window to close"""
import sys

from Xlib import X, display
from Xlib.protocol import event

screen = display.Display()
delete = screen.intern_atom("WM_DELETE_WINDOW")
if len(sys.argv) > 1:
    window = screen.create_resource_object("window", int(sys.argv[1]))
    if delete not in (window.get_wm_protocols() or []):
        sys.exit("the window does not take WM_DELETE_WINDOW")
    protocols = screen.intern_atom("WM_PROTOCOLS")
    message = event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
screen.flush()
