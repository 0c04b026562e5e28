/*
 * Builds the help's rows from the key, mouse and button tables and lays them out in two columns in
 * a solid window at the middle of the screen. rows() makes the text and measure() turns it into
 * column widths and a total size. Both fits() and draw() go through these two, so fits() judges
 * the same size that draw() starts from.
 */
#include "ui/HelpOverlay.h"

#include <algorithm>
#include <vector>

#include "ui/GUIElementIDs.h"
#include "ui/KeyBindings.h"
#include "ui/PanelCanvas.h"
#include "ui/PanelTooltips.h"

using namespace irr;

namespace modules {

namespace {

const int PADDING = 12;
const int COLUMN_GAP = 16;
// Some letters reach a pixel or two beyond their advance, and a letter that
// does not fit its box wholly is left out.
const int SLACK = 4;
const video::SColor HEADING_COLOUR(0xFF000000);

} // namespace

// A heading uses the name alone; its second text stays empty.
struct HelpOverlay::Row {
    core::stringw name;
    core::stringw does;
    bool heading;
};

namespace {

std::vector<HelpOverlay::Row> rows()
{
    std::vector<HelpOverlay::Row> result;
    result.push_back({L"Keys", L"", true});
    for (const KeyBinding* binding = KeyBindings::begin(); binding != KeyBindings::end(); ++binding) {
        core::stringw does(binding->description);
        if (binding->duringRunOnly)
            does += L", during a run";
        result.push_back({binding->keyName, does, false});
    }
    // The empty name puts this remark in the description column, under the last key.
    result.push_back({L"", L"No key but Escape acts while an edit box has the focus.", false});
    result.push_back({L"Mouse", L"", true});
    for (const MouseBinding* binding = KeyBindings::beginMouse(); binding != KeyBindings::endMouse(); ++binding)
        result.push_back({binding->name, binding->description, false});
    result.push_back({L"Buttons", L"", true});
    for (const PanelTooltips::Button* button = PanelTooltips::beginButtons(); button != PanelTooltips::endButtons();
         ++button) {
        // The name is read from the live element, so the help shows the button's present text. An
        // ID that is not in the layout gives an empty name.
        const gui::IGUIElement* element = GUIElementIDs::getElementFromID(button->id, nullptr);
        result.push_back({element ? element->getText() : L"", PanelTooltips::buttonText(*button), false});
    }
    return result;
}

} // namespace

HelpOverlay::Size HelpOverlay::measure(const PanelCanvas& canvas, const std::vector<Row>& lines)
{
    Size size;
    int doesWidth = canvas.textWidth(L"F1 closes this help");
    for (const Row& row : lines) {
        // Headings do not widen the name column, because draw() lets them run across both columns.
        if (!row.heading)
            size.nameWidth = std::max(size.nameWidth, canvas.textWidth(row.name.c_str()) + SLACK);
        doesWidth = std::max(doesWidth, canvas.textWidth(row.does.c_str()) + SLACK);
    }
    size.lineHeight = canvas.lineHeight() + 2;
    size.width = 2 * PADDING + SLACK + size.nameWidth + COLUMN_GAP + doesWidth;
    // An empty box put through insideWindow comes back with its top moved down by the frame and
    // title, which gives their height. With a top of 20, 30 rows of 16 pixels need 480 + 24 + 20 =
    // 524.
    const Box empty = canvas.insideWindow({0, 0, 0, 0}, true);
    size.height = static_cast<int>(lines.size()) * size.lineHeight + 2 * PADDING + empty.top;
    return size;
}

bool HelpOverlay::fits(const PanelCanvas& canvas, int screenWidth, int screenHeight)
{
    const Size size = measure(canvas, rows());
    return size.width <= screenWidth && size.height <= screenHeight;
}

void HelpOverlay::draw(PanelCanvas& canvas, int screenWidth, int screenHeight)
{
    const std::vector<Row> lines = rows();
    const Size size = measure(canvas, lines);
    const int nameWidth = size.nameWidth;
    const int lineHeight = size.lineHeight;
    // On a screen too small for the help the window shrinks to the screen, which also keeps left
    // and top from going negative.
    const int width = std::min(size.width, screenWidth);
    const int height = std::min(size.height, screenHeight);
    const int left = (screenWidth - width) / 2;
    const int top = (screenHeight - height) / 2;
    // Solid: nothing behind may mix with the help's rows.
    const Box inside = canvas.solidWindow({left, top, left + width, top + height}, L"Help", L"F1 closes");

    int row = inside.top + PADDING;
    const int nameLeft = inside.left + PADDING + SLACK;
    // These offsets repeat the sum for the width in measure(), so a change to one needs the same
    // change in the other.
    const int doesLeft = nameLeft + nameWidth + COLUMN_GAP;
    for (const Row& line : lines) {
        const int bottom = row + lineHeight;
        if (line.heading) {
            canvas.text(line.name, {nameLeft, row, inside.right - PADDING, bottom}, HEADING_COLOUR,
                        PanelCanvas::Align::LEFT);
        } else {
            canvas.text(line.name, {nameLeft - SLACK, row, doesLeft, bottom}, canvas.textColour(),
                        PanelCanvas::Align::LEFT);
            canvas.text(line.does, {doesLeft, row, inside.right - PADDING, bottom}, canvas.textColour(),
                        PanelCanvas::Align::LEFT);
        }
        row = bottom;
    }
}

} // namespace modules
