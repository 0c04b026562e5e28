#pragma once

#include <irrlicht.h>

// A key pressed and released, posted to the device as the user's input.
inline void pressKey(irr::IrrlichtDevice* device, irr::EKEY_CODE code, bool control = false)
{
    irr::SEvent event;
    event.EventType = irr::EET_KEY_INPUT_EVENT;
    event.KeyInput.Key = code;
    event.KeyInput.Char = 0;
    event.KeyInput.Shift = false;
    event.KeyInput.Control = control;
    for (bool pressed : {true, false}) {
        event.KeyInput.PressedDown = pressed;
        device->postEventFromUser(event);
    }
}
