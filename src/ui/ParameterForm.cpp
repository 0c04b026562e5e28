/*
 * Keeps the stored values and the window's boxes in step, in both directions. Writing records the
 * texts it put into the boxes, and reading compares the boxes with that record and with the marks
 * of entered boxes to tell edits from untouched values. Each read ends by writing again, so the
 * record and the marks start afresh for the next one.
 */
#include "ui/ParameterForm.h"

#include "evolution/RunSeed.h"
#include "parameters/ParameterRefusal.h"
#include "ui/PanelLayout.h"

using namespace irr;

namespace modules {

void ParameterForm::write()
{
    ParameterTexts::write(parameters, writtenTexts);
    const PanelLayout::EditBoxes boxes = layout.editBoxes();
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box)
        boxes[box]->setText(writtenTexts[box].c_str());
    focusedSinceWritten.fill(false);
    layout.selectorBox->setSelected(parameters.selectorType);
    layout.seedBox->setText(seed ? core::stringw(std::to_string(*seed).c_str()).c_str() : L"");
}

void ParameterForm::showDefaults()
{
    const EvolutionParameters defaults;
    // These texts stay local: writtenTexts must go on describing the stored parameters, which
    // change only when read takes the boxes.
    ParameterTexts::Texts texts;
    ParameterTexts::write(defaults, texts);
    const PanelLayout::EditBoxes boxes = layout.editBoxes();
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box)
        boxes[box]->setText(texts[box].c_str());
    // Every box counts as typed into, so that a default whose text equals
    // the text of a different stored value is taken all the same.
    focusedSinceWritten.fill(true);
    layout.selectorBox->setSelected(defaults.selectorType);
}

std::string ParameterForm::read()
{
    core::stringw texts[ParameterTexts::BOX_COUNT];
    const PanelLayout::EditBoxes boxes = layout.editBoxes();
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box)
        texts[box] = boxes[box]->getText();
    std::string seedText;
    // A character outside ASCII becomes '?', so it stays visible as something typed and cannot
    // vanish and leave an empty, accepted seed.
    for (const wchar_t* c = layout.seedBox->getText(); *c; ++c)
        seedText += *c < 128 ? static_cast<char>(*c) : '?';
    unsigned typedSeed = 0;
    const bool seedAccepted = seedText.empty() || RunSeed::read(seedText, typedSeed);
    const s32 selector = layout.selectorBox->getSelected();
    // The message is made before write below replaces both the boxes' texts and writtenTexts,
    // which it compares.
    std::string refusal = ParameterRefusal::editMessage(texts, writtenTexts, selector);
    if (refusal.empty() && !seedAccepted)
        refusal = RunSeed::refusal(seedText);
    bool edited = selector != parameters.selectorType || seedText != (seed ? std::to_string(*seed) : std::string());
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box)
        edited = edited || texts[box] != writtenTexts[box];
    // Reading stores all values or none.
    lastEditTaken = false;
    // A refused seed skips ParameterTexts::read, so the parameters stay untouched too.
    if (!seedAccepted || !ParameterTexts::read(texts, selector, parameters, editedBoxes())) {
        write();
        return refusal;
    }
    if (seedText.empty())
        seed.reset();
    else
        seed = typedSeed;
    lastEditTaken = edited;
    write();
    return std::string();
}

void ParameterForm::boxFocused(gui::IGUIElement* box)
{
    if (box->getType() != gui::EGUIET_EDIT_BOX || box == layout.seedBox || !PanelLayout::isShown(box))
        return;
    box->setText(L"");
    const PanelLayout::EditBoxes boxes = layout.editBoxes();
    // The mark outlasts the typing: a box left with the text it had before still counts as edited.
    for (int index = 0; index < ParameterTexts::BOX_COUNT; ++index)
        focusedSinceWritten[index] = focusedSinceWritten[index] || boxes[index] == box;
}

ParameterTexts::Edited ParameterForm::editedBoxes() const
{
    ParameterTexts::Edited edited;
    const PanelLayout::EditBoxes boxes = layout.editBoxes();
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box)
        edited[box] = focusedSinceWritten[box] || writtenTexts[box] != core::stringw(boxes[box]->getText());
    return edited;
}

} // namespace modules
