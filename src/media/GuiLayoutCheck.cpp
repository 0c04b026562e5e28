/*
 * Judges a panel layout's XML by where each element stands and what it holds. The shared XML check
 * calls elementStarted() for every start tag with the path of open elements, and the last two
 * names on that path decide which rule applies; entries go on to checkEntry(), which tests the
 * value against its kind. Whatever no rule accepts is refused, so a new element or entry kind has
 * to be added here before a layout may use it.
 */
#include "media/GuiLayoutCheck.h"

// The engine's enumeration headers need its types first.
#include <irrTypes.h>

#include <EGUIAlignment.h>
#include <EGUIElementTypes.h>
#include <cctype>

namespace modules {

namespace {

using irr::gui::GUIAlignmentNames;
using irr::gui::GUIElementTypeNames;

// The element types the panel is built from.
const irr::gui::EGUI_ELEMENT_TYPE PANEL_TYPES[] = {irr::gui::EGUIET_WINDOW, irr::gui::EGUIET_BUTTON,
                                                   irr::gui::EGUIET_EDIT_BOX, irr::gui::EGUIET_COMBO_BOX,
                                                   irr::gui::EGUIET_STATIC_TEXT};

// Compares with the engine's own names, looked up by enumeration value, so the match is exact and
// depends on case.
bool isPanelType(const std::string& type)
{
    for (irr::gui::EGUI_ELEMENT_TYPE panelType : PANEL_TYPES) {
        if (type == GUIElementTypeNames[panelType])
            return true;
    }
    return false;
}

std::string panelTypeList()
{
    std::string list;
    for (irr::gui::EGUI_ELEMENT_TYPE panelType : PANEL_TYPES)
        list += (list.empty() ? "" : ", ") + std::string(GUIElementTypeNames[panelType]);
    return list;
}

bool isAlignment(const std::string& value)
{
    // The engine's table ends with a null pointer, which stops the loop.
    for (int i = 0; GUIAlignmentNames[i]; ++i) {
        if (value == GUIAlignmentNames[i])
            return true;
    }
    return false;
}

// One to eight digits, as many as 32 bits hold, with no prefix: "ff00ff00" passes and "#ff0000"
// does not.
bool isColour(const std::string& value)
{
    if (value.empty() || value.size() > 8)
        return false;
    for (char c : value) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::string range()
{
    return std::to_string(-GuiLayoutCheck::MAX_NUMBER) + " to " + std::to_string(GuiLayoutCheck::MAX_NUMBER);
}

bool isEntryKind(const std::string& name)
{
    for (const char* kind : {"int", "bool", "string", "enum", "rect", "position", "color"}) {
        if (name == kind)
            return true;
    }
    return false;
}

} // namespace

std::string GuiLayoutCheck::elementStarted(const std::vector<std::string>& path, const Attributes& attributes)
{
    const std::string& name = path.back();
    const std::string parent = path.size() > 1 ? path[path.size() - 2] : "";
    // The slot for this depth is cleared as each element opens, so a sibling does not inherit the
    // mark of the one before it. An element at depth 2 clears slot 2; its attributes block at
    // depth 3 looks at slot 2, finds false and sets it; a second block finds true and is refused.
    // Nested elements use higher slots and leave slot 2 as it is.
    attributesRead.resize(path.size() + 1);
    attributesRead[path.size()] = false;

    if (path.size() == 1) {
        if (name != "irr_gui")
            return "the root element is <" + shown(name) + ">, not <irr_gui>";
        return "";
    }
    if (name == "element" && (parent == "irr_gui" || parent == "element")) {
        const std::string* type = find(attributes, "type");
        if (!type || !isPanelType(*type)) {
            return "an element of type \"" + shown(type ? *type : "") + "\", where the panel uses " + panelTypeList();
        }
        return "";
    }
    if (name == "attributes" && parent == "element") {
        if (attributesRead[path.size() - 1])
            return "an element with a second attributes block";
        attributesRead[path.size() - 1] = true;
        return "";
    }
    // The parent must be the attributes block itself, so an entry inside another entry is refused
    // below.
    if (isEntryKind(name) && parent == "attributes")
        return checkEntry(name, attributes);
    return "unexpected <" + shown(name) + "> in <" + shown(parent) + ">";
}

// Each rule is settled at a start tag, so nothing is left to test here; a root with no elements
// passes.
std::string GuiLayoutCheck::documentEnded()
{
    return "";
}

std::string GuiLayoutCheck::checkEntry(const std::string& kind, const Attributes& attributes) const
{
    const std::string* name = find(attributes, "name");
    const std::string* value = find(attributes, "value");
    if (!name || !value)
        return "an entry <" + kind + "> lacks a name or a value";
    const std::string entry = "the " + kind + " \"" + shown(*name) + "\"";
    std::vector<long> numbers;
    // A value that passes the test for its kind falls through the chain to the empty result. A
    // string has no test, so any value will do.
    if (kind == "int") {
        // A count gets a tighter limit than other numbers: 1000 passes, 1001 and -1 do not.
        if (*name == "ItemCount") {
            if (!readNumbers(*value, 1, MAX_COMBO_BOX_ITEMS, numbers) || numbers[0] < 0)
                return entry + " is \"" + shown(*value) + "\", not a count from 0 to " +
                       std::to_string(MAX_COMBO_BOX_ITEMS);
        } else if (!readNumbers(*value, 1, MAX_NUMBER, numbers)) {
            return entry + " is \"" + shown(*value) + "\", not a whole number from " + range();
        } else if ((*name == "MaxChars" || *name == "MaxSelectionRows") && numbers[0] < 0) {
            // The readNumbers() call in the branch before has already filled `numbers`, so the
            // order of these branches matters.
            return entry + " is negative";
        }
    } else if (kind == "rect" && !readNumbers(*value, 4, MAX_NUMBER, numbers)) {
        return entry + " is \"" + shown(*value) + "\", not four whole numbers from " + range();
    } else if (kind == "position" && !readNumbers(*value, 2, MAX_NUMBER, numbers)) {
        return entry + " is \"" + shown(*value) + "\", not two whole numbers from " + range();
    } else if (kind == "bool" && *value != "true" && *value != "false") {
        return entry + " is \"" + shown(*value) + "\", not true or false";
    } else if (kind == "enum" && !isAlignment(*value)) {
        return entry + " is \"" + shown(*value) + "\", not an alignment";
    } else if (kind == "color" && !isColour(*value)) {
        return entry + " is \"" + shown(*value) + "\", not a colour in hexadecimal";
    }
    return "";
}

} // namespace modules
