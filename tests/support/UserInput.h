#pragma once

#include <irrlicht.h>

#include "ui/GUIElementIDs.h"

// The user's input, posted to the device as the engine would post it.

// A key pressed and released.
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

// A click on the panel's button `id`, as the button reports it.
inline void clickButton(irr::IrrlichtDevice* device, irr::s32 id)
{
    irr::SEvent event;
    event.EventType = irr::EET_GUI_EVENT;
    event.GUIEvent.Caller = modules::GUIElementIDs::getElementFromID(id, nullptr);
    event.GUIEvent.Element = nullptr;
    event.GUIEvent.EventType = irr::gui::EGET_BUTTON_CLICKED;
    device->postEventFromUser(event);
}

// The mouse at `at`: moved, pressed, released or its wheel turned.
inline void postMouse(irr::IrrlichtDevice* device, irr::EMOUSE_INPUT_EVENT what, irr::core::position2di at,
                      irr::f32 wheel = 0)
{
    irr::SEvent event{};
    event.EventType = irr::EET_MOUSE_INPUT_EVENT;
    event.MouseInput.Event = what;
    event.MouseInput.X = at.X;
    event.MouseInput.Y = at.Y;
    event.MouseInput.Wheel = wheel;
    device->postEventFromUser(event);
}
