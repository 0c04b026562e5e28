/*
 * Builds the control panel as a tree of elements in memory and turns it into one XML string. The
 * makers of windows, labels, boxes and buttons start from the shared attribute list of common()
 * and add the attributes of their own kind, with rectangles worked out from fixed pixel measures.
 * GuiLayout::xml() gathers four top-level windows, the parameter form first, and write() walks
 * each tree depth first into the output. No state is kept between calls, so the text depends only
 * on the constants here and the element IDs.
 */
#include "GuiLayout.h"

#include <vector>

#include "ui/GUIElementIDs.h"

namespace mediagen {

namespace {

// The IDs the program looks the elements up by.
using ID = modules::GUIElementIDs;

// Four edges in pixels, not a corner and a size. A child's rectangle counts from the corner of its
// window: buttons in the camera and run windows both start at left 10, although the windows
// themselves stand at 10 and 190.
struct Rect {
    int left, top, right, bottom;
};

// One entry of an element's attribute list. The type becomes the tag name and is written as it
// stands, like the name; only the value passes through escapeXml(), so the other two must already
// be valid in XML.
struct Attribute {
    std::string type;
    std::string name;
    std::string value;
};

// Holds its children by value, so copying or moving an element takes its whole subtree along.
struct Element {
    std::string type;
    std::vector<Attribute> attributes;
    std::vector<Element> children;
};

// Works in a single pass over the input, so the ampersands it adds are not escaped again. Text
// that already contains an entity would be escaped a second time, so callers pass captions raw.
// Other bytes go through unchanged.
std::string escapeXml(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '"': escaped += "&quot;"; break;
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// Gives words because std::to_string would turn a bool into 1 or 0.
std::string boolText(bool value)
{
    return value ? "true" : "false";
}

// The loader reads a missing attribute as false, 0 or an invalid enum, so
// every element spells out all the common ones.
std::vector<Attribute> common(int id, const std::string& caption, Rect rect, bool tabStop, int tabOrder)
{
    // Each name stands here once, and callers rely on that when they look an entry up by name to
    // change its value: window() does so with TabGroup, statusLine() with Id. The rectangle is
    // joined in the order left, top, right, bottom.
    return {
        {"int", "Id", std::to_string(id)},
        {"string", "Caption", caption},
        {"rect", "Rect",
         std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) + ", " +
             std::to_string(rect.bottom)},
        {"position", "MinSize", "1, 1"},
        {"position", "MaxSize", "0, 0"},
        {"enum", "LeftAlign", "upperLeft"},
        {"enum", "RightAlign", "upperLeft"},
        {"enum", "TopAlign", "upperLeft"},
        {"enum", "BottomAlign", "upperLeft"},
        {"bool", "Visible", "true"},
        {"bool", "Enabled", "true"},
        {"bool", "TabStop", boolText(tabStop)},
        {"bool", "TabGroup", "false"},
        {"int", "TabOrder", std::to_string(tabOrder)},
        {"bool", "NoClip", "false"},
    };
}

// The by-value list lets callers pass a braced list directly. Entries go to the end without a
// check for names already present, so a value that common() has set must be changed in place
// instead.
void append(std::vector<Attribute>& attributes, std::vector<Attribute> more)
{
    attributes.insert(attributes.end(), more.begin(), more.end());
}

// Takes the children by value and moves them into the element, so a caller that is done with its
// list can hand it over without copying the subtrees.
Element window(int id, const std::string& caption, Rect rect, int tabOrder, std::vector<Element> children)
{
    Element element{"window", common(id, caption, rect, true, tabOrder), std::move(children)};
    // Changes the entry common() made instead of appending a second TabGroup, which would leave
    // two values for one name.
    for (Attribute& attribute : element.attributes) {
        if (attribute.name == "TabGroup")
            attribute.value = "true";
    }
    // The program hides the close button; the other two are never wanted.
    append(element.attributes, {
                                   {"bool", "IsDraggable", "true"},
                                   {"bool", "DrawBackground", "true"},
                                   {"bool", "DrawTitlebar", "true"},
                                   {"bool", "IsCloseVisible", "false"},
                                   {"bool", "IsMinVisible", "false"},
                                   {"bool", "IsRestoreVisible", "false"},
                               });
    return element;
}

// Labels stay out of the tab sequence: no tab stop, and -1 as tab order. The default ID of -1
// suits captions that the program has no need to look up; one that it rewrites, such as the plan
// text, gets a real ID.
Element label(const std::string& caption, Rect rect, int id = -1, bool wordWrap = false)
{
    Element element{"staticText", common(id, caption, rect, false, -1), {}};
    append(element.attributes, {
                                   {"bool", "Border", "false"},
                                   {"bool", "OverrideColorEnabled", "false"},
                                   {"bool", "OverrideBGColorEnabled", "false"},
                                   {"bool", "WordWrap", boolText(wordWrap)},
                                   {"bool", "Background", "false"},
                                   {"bool", "RightToLeft", "false"},
                                   {"bool", "RestrainTextInside", "true"},
                                   {"enum", "HTextAlign", "upperLeft"},
                                   {"enum", "VTextAlign", "center"},
                               });
    return element;
}

// A label that the program writes into: empty until it has something to
// say, in dark red, wrapping onto a second line.
Element statusLine(int id, Rect rect)
{
    // Starts as an ordinary label with the ID -1; the loop below puts in the real ID and the
    // differing settings.
    Element element = label("", rect);
    // Only values are replaced here and the list keeps its length, so the iterator stays valid
    // throughout.
    for (auto attribute = element.attributes.begin(); attribute != element.attributes.end(); ++attribute) {
        if (attribute->name == "Id")
            attribute->value = std::to_string(id);
        else if (attribute->name == "WordWrap" || attribute->name == "OverrideColorEnabled")
            attribute->value = "true";
        else if (attribute->name == "VTextAlign")
            attribute->value = "upperLeft";
    }
    // A separate pass, because this one inserts. The colour goes directly behind the switch that
    // enables it.
    for (auto attribute = element.attributes.begin(); attribute != element.attributes.end(); ++attribute) {
        if (attribute->name == "OverrideColorEnabled") {
            element.attributes.insert(attribute + 1, {"color", "OverrideColor", "ff8c0000"});
            // Inserting may move the whole vector and invalidates the iterator, so the loop must
            // end here.
            break;
        }
    }
    return element;
}

// The limit of 12 characters applies to every box made here, the seed's included. A setting that
// needs longer input would need a larger MaxChars.
Element editBox(int id, Rect rect, int tabOrder)
{
    // The program writes the values; the file leaves the boxes empty.
    Element element{"editBox", common(id, "", rect, true, tabOrder), {}};
    // Single-line, or Enter would not confirm the entry.
    append(element.attributes, {
                                   {"bool", "Border", "true"},
                                   {"bool", "Background", "true"},
                                   {"bool", "OverrideColorEnabled", "false"},
                                   {"int", "MaxChars", "12"},
                                   {"bool", "WordWrap", "false"},
                                   {"bool", "MultiLine", "false"},
                                   {"bool", "AutoScroll", "true"},
                                   {"bool", "PasswordBox", "false"},
                                   {"string", "PasswordChar", "*"},
                                   {"enum", "HTextAlign", "upperLeft"},
                                   {"enum", "VTextAlign", "center"},
                               });
    return element;
}

// The position of an item in the list is its index in the file, so reordering the items changes
// which index the program sees for each choice.
Element comboBox(int id, Rect rect, int tabOrder, const std::vector<std::string>& items)
{
    Element element{"comboBox", common(id, "", rect, true, tabOrder), {}};
    // Both numbers come from the list itself: the open list has a row for every item, and
    // ItemCount matches the numbered entries that follow.
    append(element.attributes, {
                                   {"int", "MaxSelectionRows", std::to_string(items.size())},
                                   {"int", "ItemCount", std::to_string(items.size())},
                               });
    // Two items give the names Item0Text and Item1Text, counted from zero.
    for (std::size_t i = 0; i < items.size(); ++i)
        element.attributes.push_back({"string", "Item" + std::to_string(i) + "Text", items[i]});
    // Index 0 preselects the first item, so the list is expected to hold at least one.
    append(element.attributes, {
                                   {"int", "Selected", "0"},
                                   {"enum", "HTextAlign", "upperLeft"},
                                   {"enum", "VTextAlign", "center"},
                               });
    return element;
}

// A push button stays down until clicked again: it shows whether what it
// switches is on.
Element button(int id, const std::string& caption, Rect rect, int tabOrder, bool pushedDown = false,
               bool pushButton = false)
{
    // The two flags are easily swapped at a call: pushedDown is the starting state, pushButton the
    // kind of button. Only the graph's switch sets them, and it sets both.
    Element element{"button", common(id, caption, rect, true, tabOrder), {}};
    append(element.attributes, {
                                   {"bool", "PushButton", boolText(pushButton)},
                                   {"bool", "Pressed", boolText(pushedDown)},
                                   {"bool", "UseAlphaChannel", "false"},
                                   {"bool", "Border", "true"},
                                   {"bool", "ScaleImage", "false"},
                               });
    return element;
}

// Appends to the caller's string, so one buffer collects all windows. An element's attributes come
// before its children, and each child is written completely before the next one starts.
void write(const Element& element, int depth, std::string& out)
{
    // Two spaces per level. The windows are written at depth 1 and are indented by two, their
    // children at depth 2 by four.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out += indent + "<element type=\"" + element.type + "\">\n";
    out += indent + "  <attributes>\n";
    for (const Attribute& attribute : element.attributes) {
        out += indent + "    <" + attribute.type + " name=\"" + attribute.name + "\" value=\"" +
               escapeXml(attribute.value) + "\" />\n";
    }
    out += indent + "  </attributes>\n";
    for (const Element& child : element.children)
        write(child, depth + 1, out);
    out += indent + "</element>\n";
}

// The parameter window: a label and a box per row, then Start and Quit, then the
// status line that says why an edit was refused. The program
// centres this window, so it sits at the origin here.
Element parameterWindow()
{
    struct Row {
        const char* caption;
        int id;
    };
    // The order here sets both the place of a row and its position in the tab sequence. A new row
    // needs nothing else, as everything below is placed from where the rows end.
    const Row rows[] = {
        {"Generation time (s)", ID::GENERATION_TIME_BOX},
        {"Number of items", ID::ITEM_COUNT_BOX},
        {"Population size", ID::POPULATION_SIZE_BOX},
        {"Elite count", ID::ELITE_COUNT_BOX},
        {"Selection method", ID::SELECTOR_BOX},
        {"Crossover rate", ID::CROSSOVER_RATE_BOX},
        {"Mutation rate", ID::MUTATION_RATE_BOX},
        {"Mutation magnitude", ID::MUTATION_MAGNITUDE_BOX},
        {"Hidden neurons", ID::HIDDEN_NEURON_COUNT_BOX},
        {"Initial weight range", ID::WEIGHT_RANGE_BOX},
        {"Seed (empty: new)", ID::SEED_BOX},
    };
    constexpr int WIDTH = 320;
    constexpr int FIRST_ROW = 30;
    constexpr int ROW_PITCH = 26;
    constexpr int ROW_HEIGHT = 20;
    constexpr int BOX_LEFT = 170;
    constexpr int MARGIN = 10;

    std::vector<Element> children;
    // The running top edge. Rows start at 30, which leaves room for the title bar, and tab orders
    // count from 1 within this window.
    int top = FIRST_ROW;
    int tabOrder = 1;
    for (const Row& row : rows) {
        // With these measures a label spans 10 to 160 and its box 170 to 310, leaving a margin of
        // 10 at each side of the 320-pixel window.
        const Rect labelRect{MARGIN, top, BOX_LEFT - MARGIN, top + ROW_HEIGHT};
        const Rect boxRect{BOX_LEFT, top, WIDTH - MARGIN, top + ROW_HEIGHT};
        children.push_back(label(row.caption, labelRect));
        // The one setting that is picked from a list; the remaining rows are typed in.
        if (row.id == ID::SELECTOR_BOX)
            children.push_back(comboBox(row.id, boxRect, tabOrder++, {"Roulette wheel", "Tournament"}));
        else
            children.push_back(editBox(row.id, boxRect, tabOrder++));
        // After the eleven rows, top is 30 + 11 * 26 = 316, where the plan text begins.
        top += ROW_PITCH;
    }
    // What Start will do; two lines, for the name of a loaded file.
    constexpr int PLAN_HEIGHT = 34;
    children.push_back(
        label("Start: a new population", {MARGIN, top, WIDTH - MARGIN, top + PLAN_HEIGHT}, ID::PLAN_TEXT, true));
    // Three rows of two buttons follow, each 28 high with a gap of 6. The plan text ends at 350,
    // so the rows start at 356, 390 and 424. Each row must update buttonTop before buttonBottom,
    // since one is derived from the other.
    int buttonTop = top + PLAN_HEIGHT + 6;
    int buttonBottom = buttonTop + 28;
    // The halves are split around the middle at 160: the left buttons run from 10 to 155 and the
    // right ones from 165 to 310. The tab order continues from the rows, so Start gets 12 and
    // Quit, the last, 17.
    children.push_back(button(ID::START_BUTTON, "Start", {MARGIN, buttonTop, WIDTH / 2 - 5, buttonBottom}, tabOrder++));
    children.push_back(
        button(ID::CONTINUE_BUTTON, "Continue", {WIDTH / 2 + 5, buttonTop, WIDTH - MARGIN, buttonBottom}, tabOrder++));
    buttonTop = buttonBottom + 6;
    buttonBottom = buttonTop + 28;
    children.push_back(button(ID::LOAD_POPULATION_BUTTON, "Load population",
                              {MARGIN, buttonTop, WIDTH / 2 - 5, buttonBottom}, tabOrder++));
    // Shown only while a loaded population would be continued.
    children.push_back(button(ID::NEW_POPULATION_BUTTON, "New population",
                              {WIDTH / 2 + 5, buttonTop, WIDTH - MARGIN, buttonBottom}, tabOrder++));
    buttonTop = buttonBottom + 6;
    buttonBottom = buttonTop + 28;
    children.push_back(
        button(ID::DEFAULTS_BUTTON, "Defaults", {MARGIN, buttonTop, WIDTH / 2 - 5, buttonBottom}, tabOrder++));
    children.push_back(
        button(ID::QUIT_BUTTON, "Quit", {WIDTH / 2 + 5, buttonTop, WIDTH - MARGIN, buttonBottom}, tabOrder++));
    constexpr int STATUS_HEIGHT = 36;
    // The last button row ends at 452, so the status line takes 458 to 494.
    const int statusTop = buttonBottom + 6;
    children.push_back(statusLine(ID::STATUS_LINE, {MARGIN, statusTop, WIDTH - MARGIN, statusTop + STATUS_HEIGHT}));
    // The height follows from the contents, here 494 + 5 = 499, so added rows make the window
    // taller by themselves. At some point it would no longer fit a low screen.
    return window(ID::PARAMETER_WINDOW, "Evolution parameters", {0, 0, WIDTH, statusTop + STATUS_HEIGHT + MARGIN / 2},
                  1, std::move(children));
}

// The windows of a run sit at the top left, clear of the arena in the middle
// and of the log at the bottom left. The fast mode window takes the place of
// the camera and run windows while fast mode is on.
constexpr int RUN_WINDOW_TOP = 10;
// Shared by buttonRect() and runWindowRect(), so that a window's height always matches the buttons
// placed in it.
constexpr int RUN_WINDOW_WIDTH = 170;
constexpr int BUTTON_LEFT = 10;
constexpr int BUTTON_RIGHT = RUN_WINDOW_WIDTH - 10;
constexpr int FIRST_BUTTON_TOP = 28;
constexpr int BUTTON_HEIGHT = 26;
constexpr int BUTTON_PITCH = 32;

// Indices count from 0. Button 1 has its top at 28 + 32 = 60 and its bottom at 86, which leaves 6
// pixels before the next one.
Rect buttonRect(int index)
{
    const int top = FIRST_BUTTON_TOP + index * BUTTON_PITCH;
    return {BUTTON_LEFT, top, BUTTON_RIGHT, top + BUTTON_HEIGHT};
}

// Takes the number of button rows, not of buttons: the run window passes 3 for its six buttons in
// two columns.
Rect runWindowRect(int left, int buttons, int width = RUN_WINDOW_WIDTH)
{
    // Two rows give 28 + 64 + 4 = 96. The last button ends at 86, so 10 pixels stay free below it.
    const int height = FIRST_BUTTON_TOP + buttons * BUTTON_PITCH + 4;
    return {left, RUN_WINDOW_TOP, left + width, RUN_WINDOW_TOP + height};
}

} // namespace

std::string GuiLayout::xml()
{
    // The camera window spans 10 to 180, so the run window starts at 190 and, being 206 wide, ends
    // at 396.
    const int besideCamera = 10 + RUN_WINDOW_WIDTH + 10;
    // Wide enough for the graph's switch beside Save population, and still
    // in the left half of an 800-pixel screen.
    constexpr int runControlsWidth = 206;
    // Two columns of buttons, the left one wide enough for "Save population".
    constexpr int leftColumnRight = BUTTON_LEFT + 111;
    // Only the vertical edges are taken from buttonRect(); the columns set their own left and
    // right. The left column spans 10 to 121.
    auto leftOf = [](int row) {
        return Rect{BUTTON_LEFT, buttonRect(row).top, leftColumnRight, buttonRect(row).bottom};
    };
    // Spans 126 to 196, which keeps a gap of 5 to the left column and 10 to the window's edge.
    auto rightOf = [](int row) {
        return Rect{leftColumnRight + 5, buttonRect(row).top, runControlsWidth - BUTTON_LEFT, buttonRect(row).bottom};
    };
    // The number after each rectangle is the window's own tab order, 1 to 4, while the buttons
    // inside count from 1 again. The camera and fast mode windows share the same corner, as only
    // one of them is shown at a time.
    const std::vector<Element> windows = {
        parameterWindow(),
        window(ID::CAMERA_WINDOW, "Camera", runWindowRect(10, 2), 2,
               {button(ID::TOP_DOWN_CAMERA_BUTTON, "Top-down camera", buttonRect(0), 1),
                button(ID::FOLLOW_CAMERA_BUTTON, "Follow best car", buttonRect(1), 2)}),
        window(ID::FAST_MODE_WINDOW, "Fast mode", runWindowRect(10, 1), 3,
               {button(ID::NORMAL_SPEED_BUTTON, "Normal speed", buttonRect(0), 1)}),
        window(ID::RUN_WINDOW, "Run", runWindowRect(besideCamera, 3, runControlsWidth), 4,
               {button(ID::FAST_MODE_BUTTON, "Fast mode", leftOf(0), 1),
                button(ID::PAUSE_BUTTON, "Pause", rightOf(0), 2),
                button(ID::SAVE_FITNESS_BUTTON, "Save fitness", leftOf(1), 3),
                button(ID::STOP_BUTTON, "Stop", rightOf(1), 4),
                button(ID::SAVE_POPULATION_BUTTON, "Save population", leftOf(2), 5),
                // The graph starts shown.
                button(ID::GRAPH_BUTTON, "Graph (G)", rightOf(2), 6, true, true)}),
    };
    // The root element is opened and closed by hand because it carries no attributes, unlike
    // whatever write() produces.
    std::string out = "<?xml version=\"1.0\"?>\n<irr_gui>\n";
    for (const Element& element : windows)
        write(element, 1, out);
    out += "</irr_gui>\n";
    return out;
}

} // namespace mediagen
