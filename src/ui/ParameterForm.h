#pragma once

#include <irrlicht.h>
#include <optional>
#include <string>

#include "evolution/EvolutionParameters.h"
#include "parameters/ParameterTexts.h"

namespace modules {

class PanelLayout;

// The parameter window's boxes and the values they stand for: writes the
// values into the boxes, reads what the user typed into them, and refuses
// what cannot be taken, keeping the values as they were.
class ParameterForm {
public:
    // The values the next run starts with; the defaults at first.
    EvolutionParameters parameters;
    // The seed box's value; none means a fresh seed for each run.
    std::optional<unsigned> seed;

    explicit ParameterForm(const PanelLayout& layout) : layout(layout) {}

    // Shows the values and the seed in the boxes.
    void write();
    // Puts the ten default values into the boxes as if typed: the next read
    // takes them, as Enter or Start does. The seed box is left alone.
    void showDefaults();
    // Takes every box's text, or none; returns why not, empty when taken or
    // when nothing was typed that could be refused. Either way the boxes
    // then show what the run will use.
    std::string read();
    // A box the user enters starts empty; the seed box keeps its text, as an
    // empty one means a fresh seed.
    void boxFocused(irr::gui::IGUIElement* box);
    // Whether the last read took an edit, so that an old refusal no longer holds.
    bool editTaken() const { return lastEditTaken; }

private:
    ParameterTexts::Edited editedBoxes() const;

    const PanelLayout& layout;
    // What write last put into the boxes, and which boxes the user has
    // entered since.
    ParameterTexts::Texts writtenTexts;
    ParameterTexts::Edited focusedSinceWritten{};
    bool lastEditTaken = false;
};

} // namespace modules
