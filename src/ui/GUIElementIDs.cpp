/*
 * Finds a GUI element by ID, recursing child by child and stopping at the first match, so with a
 * duplicate ID the earlier element wins.
 */
#include "ui/GUIElementIDs.h"

#include "shell/Engine.h"

using namespace irr;

namespace modules {

gui::IGUIElement* GUIElementIDs::getElementFromID(int id, gui::IGUIElement* start)
{
    if (!start)
        start = engine.guiEnvironment->getRootGUIElement();
    if (start->getID() == id)
        return start;
    for (gui::IGUIElement* child : start->getChildren()) {
        if (gui::IGUIElement* found = getElementFromID(id, child))
            return found;
    }
    return nullptr;
}

} // namespace modules
