#pragma once

#include <irrlicht.h>
#include <string>

#include "parameters/ParameterTexts.h"

namespace modules {

// Why a set of texts is refused, in words a user can act on: the box, what
// was typed and what the box accepts. The panel and the batch program say it
// alike.
class ParameterRefusal {
public:
    using Box = ParameterTexts::BoxIndex;

    // The box's name as the panel labels it, without its unit.
    static const char* label(Box box);
    // What the value does to a run.
    static const char* meaning(Box box);
    // What a box accepts, short enough for the panel's status line.
    static std::string acceptedValues(Box box);
    // What the help and the tooltips add to it: why a bound lies where it
    // does, or what a value at it does; empty where the bound says enough.
    static const char* note(Box box);
    // The first box, in the boxes' order, that read() refuses; BOX_COUNT
    // when read() takes them all.
    static Box firstRefusedBox(const ParameterTexts::Texts& texts, irr::s32 selectedItem);
    // "Population size: '50x' is not a whole number from 1 to 5000"; empty
    // when read() takes every text.
    static std::string message(const ParameterTexts::Texts& texts, irr::s32 selectedItem);

    // The message for texts the panel holds after an edit, given the texts
    // it last wrote: empty also when the only refused boxes are ones the
    // user emptied by clicking into them and left empty, typing nowhere.
    static std::string editMessage(const ParameterTexts::Texts& texts, const ParameterTexts::Texts& written,
                                   irr::s32 selectedItem);

    // Byte by byte: the texts come from ASCII keys and command lines.
    static std::string narrow(const irr::core::stringw& text);
    // Control characters escaped, so that a message stays one line.
    static std::string printable(const std::string& text);
};

} // namespace modules
