// The layout check: every panel and overlay drawn at each screen size with
// the longest contents the program can produce, every text measured with the
// program's font, and none may overlap another or leave its panel or the
// screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "evolution/Evolver.h"
#include "evolution/PopulationFile.h"
#include "evolution/RunSeed.h"
#include "evolution/SavedPopulation.h"
#include "monitor/LegibilityCheck.h"
#include "monitor/TextSize.h"
#include "monitor/ThroughputMeter.h"
#include "parameters/ParameterRefusal.h"
#include "shell/CameraController.h"
#include "shell/Engine.h"
#include "support/NullEngine.h"
#include "support/UserInput.h"
#include "support/ScopedEnvironment.h"
#include "ui/Dashboard.h"
#include "ui/GUI.h"
#include "ui/GUIElementIDs.h"
#include "ui/HelpOverlay.h"
#include "ui/LoadDialog.h"
#include "ui/PanelTooltips.h"
#include "ui/ScreenLog.h"
#include "ui/WindowPanel.h"
#include "world/Vehicle.h"
#include "world/World.h"

using namespace irr;
using modules::Box;
using modules::engine;
using modules::GUIElementIDs;
using modules::LegibilityCheck;
using Notes = std::vector<LegibilityCheck::PlacedText>;

namespace {

// A screen size in pixels, handed to the engine when a test starts it.
struct Screen {
    u32 width, height;
};
const Screen SCREENS[] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}};

// Every screen in every text size, with whatever the size does to the log
// and the overlays' layout.
void forEachTextSize(const std::function<void()>& check)
{
    // The sizes are consecutive integers and the largest is included. Each is set on the live
    // dashboard, so an engine must be running, and the largest stays set when the loop ends.
    for (int size = modules::TextSize::SMALLEST; size <= modules::TextSize::LARGEST; ++size) {
        SCOPED_TRACE(testing::Message() << "text size " << modules::TextSize::name(size));
        modules::windowPanel()->dashboard->setTextSize(size);
        check();
    }
}

// What lies over what: the run's panels, the run windows and the log side
// by side; then the Load window, the engine's file dialog, a tooltip and
// the help, each opaque over the ones before.
const int LOAD_WINDOW_LAYER = 1;
// A modal screen at the top level is put in this layer, see guiTexts().
const int FILE_DIALOG_LAYER = 2;
const int TOOLTIP_LAYER = 3;
const int HELP_LAYER = 4;

// The largest 32-bit unsigned number, 2^32 - 1, with ten digits.
const char* const LONGEST_SEED = "4294967295";
const long LONGEST_GENERATION = 9999999;

// Turns the engine's two corners into the four edges the legibility check works with.
Box boxOf(const core::rect<s32>& r)
{
    return {r.UpperLeftCorner.X, r.UpperLeftCorner.Y, r.LowerRightCorner.X, r.LowerRightCorner.Y};
}

// The part two boxes share. If they do not meet, the result is turned inside out and is not
// corrected: 0 to 10 and 20 to 30 give left 20 and right 10.
Box common(const Box& a, const Box& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Keeps one byte of each character, which is exact for ASCII and good enough to name a text in a
// report. Null gives an empty string.
std::string narrow(const wchar_t* text)
{
    std::string result;
    for (; text && *text; ++text)
        result += static_cast<char>(*text);
    return result;
}

// A text as a report names it: its start, enough to find it by.
std::string named(const wchar_t* text)
{
    const std::string whole = narrow(text);
    return "\"" + (whole.size() > 60 ? whole.substr(0, 60) + "[...]" : whole) + "\"";
}

// A static text may carry a font of its own, and the engine draws with the skin's font when it has
// none. Measuring with the other font would give a size that is not the one on the screen.
gui::IGUIFont* fontOf(gui::IGUIElement* element)
{
    if (element->getType() == gui::EGUIET_STATIC_TEXT) {
        if (gui::IGUIFont* font = static_cast<gui::IGUIStaticText*>(element)->getOverrideFont())
            return font;
    }
    return engine.guiEnvironment->getSkin()->getFont();
}

// A text of `width` x `height` at `left`, centred from top to bottom in `row`.
Box centredIn(const Box& row, int left, int width, int height)
{
    // A text higher than its row sticks out at both ends instead of being cut to fit, so the check
    // can see it: height 26 in a row from 0 to 20 gives top -3 and bottom 23.
    const int top = row.top + (row.height() - height) / 2;
    return {left, top, left + width, top + height};
}

// Asked anew on each call, so a measure that changes with the skin is never out of date.
int skinSize(gui::EGUI_DEFAULT_SIZE size)
{
    return engine.guiEnvironment->getSkin()->getSize(size);
}

// The texts an element and the elements in it show, as the engine draws them.
void noteElement(gui::IGUIElement* element, int layer, Notes& notes)
{
    // The engine does not draw the children of a hidden element either, so the whole branch is
    // left out.
    if (!element->isVisible())
        return;
    const Box box = boxOf(element->getAbsolutePosition());
    // The clipping rectangle also counts the elements around this one, so a child reaching out of
    // its parent is visible only in part.
    const Box shown = common(box, boxOf(element->getAbsoluteClippingRect()));
    gui::IGUIFont* font = fontOf(element);
    const std::string what = "element " + std::to_string(element->getID()) + " " + named(element->getText());
    auto measure = [&](const wchar_t* text) { return font->getDimension(text); };
    switch (element->getType()) {
    case gui::EGUIET_STATIC_TEXT: {
        auto* text = static_cast<gui::IGUIStaticText*>(element);
        // An empty text adds no note, but the children are still visited after the switch.
        if (!*text->getText())
            break;
        // The engine moves the text of a bordered static text to the right by this distance.
        const int inset = text->isDrawBorderEnabled() ? skinSize(gui::EGDS_TEXT_DISTANCE_X) : 0;
        // A note holds a name, the box the whole text would fill, the box in which it can be seen,
        // and the layer. The first box is never clipped, since the difference between the two is
        // what shows a cut text.
        notes.push_back(
            {what, centredIn(box, box.left + inset, text->getTextWidth(), text->getTextHeight()), shown, layer});
        break;
    }
    case gui::EGUIET_BUTTON: {
        const core::dimension2du size = measure(element->getText());
        // A text wider than its button starts left of it: 80 wide on a button of 60 begins 10
        // before the left edge.
        const int left = box.left + (box.width() - static_cast<int>(size.Width)) / 2;
        notes.push_back({what, centredIn(box, left, size.Width, size.Height), shown, layer});
        break;
    }
    case gui::EGUIET_EDIT_BOX: {
        const core::dimension2du size = measure(element->getText());
        const int inset = skinSize(gui::EGDS_TEXT_DISTANCE_X) + 1;
        // The visible part is narrowed by the inset on both sides, so a text that runs up to the
        // right border already counts as cut.
        notes.push_back({what, centredIn(box, box.left + inset, size.Width, size.Height),
                         common(shown, {box.left + inset, box.top, box.right - inset, box.bottom}), layer});
        break;
    }
    // A combo box shows its choice in a static text of its own.
    case gui::EGUIET_LIST_BOX: {
        auto* list = static_cast<gui::IGUIListBox*>(element);
        // The list box derives its row height from the font in the same way. The rows below would
        // drift from the drawn ones if the two differed.
        const int rowHeight = static_cast<int>(measure(L"A").Height) + 4;
        // The scroll bar appears when the rows together are higher than the box, and then takes
        // its width from every row.
        const bool scrolled = static_cast<int>(list->getItemCount()) * rowHeight > box.height();
        const Box rows{box.left + 1, box.top + 1, box.right - 1 - (scrolled ? skinSize(gui::EGDS_SCROLLBAR_SIZE) : 0),
                       box.bottom - 1};
        // Rows are counted from the top of the list, as it stands before any scrolling. With rows
        // of 16 in a box 100 high, six are noted: the sixth ends at 96, the seventh would end at
        // 112, past the limit of 99.
        for (u32 i = 0; i < list->getItemCount(); ++i) {
            const Box row{rows.left, box.top + static_cast<int>(i) * rowHeight, rows.right,
                          box.top + static_cast<int>(i + 1) * rowHeight};
            if (row.bottom > rows.bottom)
                break;
            const core::dimension2du size = measure(list->getListItem(i));
            notes.push_back({"list row " + named(list->getListItem(i)),
                             centredIn(row, row.left + 3, size.Width, size.Height), common(shown, rows), layer});
        }
        break;
    }
    case gui::EGUIET_WINDOW: {
        const core::dimension2du size = measure(element->getText());
        // The bar ends before the close button, with 5 pixels to spare. It also serves as the
        // visible part of the note, so a title that would run under the button is reported.
        const Box bar{box.left + 2, box.top + 2, box.right - 2 - skinSize(gui::EGDS_WINDOW_BUTTON_WIDTH) - 5,
                      box.top + 4 + skinSize(gui::EGDS_WINDOW_BUTTON_WIDTH)};
        notes.push_back({"window title " + what, centredIn(bar, bar.left, size.Width, size.Height), bar, layer});
        break;
    }
    case gui::EGUIET_FILE_OPEN_DIALOG:
        // The engine's file browser, whose own list clips the names it
        // shows; what matters of it here is that it hides what lies behind.
        return;
    // Other kinds, such as a combo box or a modal screen, add no text themselves, but the loop
    // below still goes through their children.
    default: break;
    }
    for (gui::IGUIElement* child : element->getChildren()) {
        // A window's title buttons have no text; its client elements do.
        if (child->isSubElement() && child->getType() == gui::EGUIET_BUTTON)
            continue;
        // Children keep the layer of their top-level element, so texts within one window are
        // compared with each other.
        noteElement(child, layer, notes);
    }
}

// Holds only for children of the root, where the engine marks its own tooltip as a sub-element.
// Inside a combo box a static text is a sub-element too.
bool isTooltip(gui::IGUIElement* element)
{
    return element->isSubElement() && element->getType() == gui::EGUIET_STATIC_TEXT;
}

// Every text the GUI environment shows, each top-level element in its layer.
Notes guiTexts()
{
    Notes notes;
    for (gui::IGUIElement* top : engine.guiEnvironment->getRootGUIElement()->getChildren()) {
        // Layer 0 is for all that has no rule below: the panels' windows and the log.
        int layer = 0;
        if (top->getID() == modules::LoadDialog::WINDOW_ID)
            layer = LOAD_WINDOW_LAYER;
        else if (top->getType() == gui::EGUIET_MODAL_SCREEN)
            layer = FILE_DIALOG_LAYER;
        else if (isTooltip(top))
            layer = TOOLTIP_LAYER;
        noteElement(top, layer, notes);
    }
    return notes;
}

// Read from the driver, so it follows the size the current engine was started with.
Box screenBox()
{
    const core::dimension2du screen = engine.driver->getScreenSize();
    return {0, 0, static_cast<int>(screen.Width), static_cast<int>(screen.Height)};
}

// Gathers all problems into one failure. It does not stop the test, so the states that come after
// are checked as well.
void expectLegible(const Notes& notes)
{
    const std::vector<std::string> problems = LegibilityCheck::problems(notes, screenBox());
    std::string report;
    for (const std::string& problem : problems)
        report += "  " + problem + "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " texts cannot be read whole:\n" << report;
}

std::string repeated(char c, std::size_t count)
{
    return std::string(count, c);
}

// A data folder with a long path, holding population files of the longest
// names the system allows, one of them refused on loading.
class DataFolder {
public:
    // The process id keeps test programs that run side by side out of each other's folder. The
    // members below are built from this one in the order they are declared, so it has to stay
    // first.
    std::filesystem::path home = std::filesystem::temp_directory_path() /
                                 ("velmora-legibility-" + std::to_string(getpid())) / repeated('d', 200);
    std::filesystem::path folder = home / "velmora";
    // 251 letters and the four of the ending make 255 bytes, the usual limit for one file name.
    std::filesystem::path good = folder / (repeated('g', 251) + ".txt");
    std::filesystem::path refused = folder / (repeated('r', 251) + ".txt");
    // Both variables name the same folder, so the data is found by whichever of the two the
    // platform goes by.
    ScopedEnvironment xdgDataHome{"XDG_DATA_HOME", home.string().c_str()};
    ScopedEnvironment localAppData{"LOCALAPPDATA", home.string().c_str()};

    DataFolder() { std::filesystem::create_directories(folder); }
    // The parent is the folder with the process id, so nothing of the long path stays behind.
    ~DataFolder() { std::filesystem::remove_all(home.parent_path()); }

    void write(const modules::SavedPopulation& population)
    {
        std::ostringstream text;
        modules::PopulationFile::write(population, text);
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before it is loaded.
        std::ofstream(good) << text.str();
        std::string broken = text.str();
        // Replaces the rest of this one line up to its newline: generation-time 0.5 becomes
        // generation-time 60x, and all other lines stay valid. If the label were not in the text,
        // replace would throw.
        const std::size_t value = broken.find("generation-time ");
        broken.replace(value, broken.find('\n', value) - value, "generation-time 60x");
        std::ofstream(refused) << broken;
    }
};

void click(s32 id)
{
    clickButton(engine.device, id);
}

// Writes the values straight into the form and presses Start, so the run begins the way a user's
// would. Few vehicles and half-second generations keep the tests short, while the seed is the
// longest there is.
void startSmallRun()
{
    modules::GUI& gui = *modules::windowPanel()->gui;
    gui.form.parameters.generationTime = 0.5f;
    gui.form.parameters.populationSize = 6;
    gui.form.parameters.eliteCount = 1;
    gui.form.parameters.itemCount = 10;
    gui.form.seed = 4294967295u;
    click(GUIElementIDs::START_BUTTON);
}

// A population as a finished generation of the program leaves it.
modules::SavedPopulation finishedPopulation()
{
    startSmallRun();
    // The world is stepped without drawing until the count of generations has gone up by one, so
    // the networks copied below belong to a run that has finished a generation.
    const int target = engine.world->evolver->generation + 1;
    while (engine.world->evolver->generation < target)
        engine.world->update(modules::TIME_STEP);
    engine.takeWorldEvents();
    std::ostringstream text;
    modules::SavedPopulation population;
    // All that is needed is copied before Stop is pressed, which ends the run.
    population.parameters = modules::windowPanel()->gui->form.parameters;
    population.generation = engine.world->evolver->generation;
    population.networks = engine.world->evolver->population;
    click(GUIElementIDs::STOP_BUTTON);
    return population;
}

// The run's panels drawn with the longest contents they can show.
Notes runPanelTexts(const std::wstring& randomSource)
{
    // Needs an engine with a run and a followed vehicle, whose network is drawn further down. The
    // panels are drawn by hand with made-up figures, because no short run reaches numbers this
    // long.
    modules::Dashboard& dashboard = *modules::windowPanel()->dashboard;
    modules::PanelCanvas canvas;
    canvas.textFont = dashboard.font(dashboard.textSize);
    Notes notes;
    // With a list set here the canvas notes the place of each text it draws, which is what gets
    // checked.
    canvas.notes = &notes;
    modules::GenerationProgress progress;
    modules::ThroughputMeter rates;
    rates.restart(0, 0, 0);
    // One sample a full window after the restart gives this meter figures to show. The one called
    // measuring gets no sample, so the row is also drawn without any.
    rates.sample(modules::ThroughputMeter::WINDOW_MS, 9999999, 99999.9);
    modules::ThroughputMeter measuring;
    const core::stringw source(randomSource.c_str());
    const Box& box = dashboard.layout.progress;
    // The longest generation the clock allows, in its last step.
    const float longestTime = 524288.0f;
    const float lastMoment = 524287.9f;
    // 524288 x 30 - 1, the last step of such a generation at 30 steps a second.
    const long lastStep = 15728639;
    // Written out by hand, so it has to be changed along with the wording of the line it imitates.
    const core::stringw carLine(L"Best of 3 s, car 5000: fitness 123456.7, rank 5000 of 5000");
    for (const modules::ThroughputMeter* meter :
         {static_cast<const modules::ThroughputMeter*>(nullptr), static_cast<const modules::ThroughputMeter*>(&rates),
          static_cast<const modules::ThroughputMeter*>(&measuring)}) {
        // The row is drawn four times in the same place: with no meter, with figures, with a meter
        // still without figures, and after the loop once more with the last flag set.
        progress.draw(canvas, box, LONGEST_GENERATION, lastMoment, longestTime, lastStep, meter, source, false);
        progress.drawFollowedCar(canvas, box, carLine);
    }
    progress.draw(canvas, box, LONGEST_GENERATION, lastMoment, longestTime, lastStep, nullptr, source, true);
    progress.drawFollowedCar(canvas, box, carLine);
    // Each way of the row is one picture: only the last one's texts may meet.
    const Notes drawn = notes;
    // The four drawings are safe in the copy, so the list can start again for the graph and the
    // network.
    notes.clear();
    canvas.flush();

    Notes kept;
    // Splitting by count relies on each drawing noting the same number of texts: of 24 notes,
    // drawing 1 would get numbers 6 to 11.
    const std::size_t perDrawing = drawn.size() / 4;
    for (std::size_t drawing = 0; drawing < 4; ++drawing) {
        Notes one(drawn.begin() + static_cast<long>(drawing * perDrawing),
                  drawn.begin() + static_cast<long>((drawing + 1) * perDrawing));
        SCOPED_TRACE(testing::Message() << "progress drawing " << drawing);
        expectLegible(one);
        // Drawing 1 is the one with figures. It stands for the row when the panels are checked
        // together, while the others are only checked by themselves.
        if (drawing == 1)
            kept = one;
    }

    modules::FitnessHistory history(static_cast<std::size_t>(dashboard.layout.graph.width() / 2));
    // The history starts at 9999999 - 1000 = 9998999, so the generations it holds have seven
    // digits like the current one.
    history.clear(LONGEST_GENERATION - 1000);
    for (int g = 0; g < 999; ++g) {
        modules::FitnessSummary summary;
        // The best values run from 123456.7 to 124454.7 and the median stays at 0, so the graph
        // has to cover a wide range with long numbers.
        summary.best = 123456.7 + g;
        summary.mean = summary.best / 3;
        summary.median = 0;
        history.add(summary);
    }
    modules::FitnessGraph graph;
    graph.draw(canvas, dashboard.layout.graph, history, LONGEST_GENERATION);
    const modules::Vehicle* car = engine.cameraController->followedVehicle;
    Box network = dashboard.layout.network;
    // The panel keeps its bottom edge and gives up height it does not need. In a space from 100 to
    // 400, a need of 180 moves the top to 220, while a need of 350 leaves it at 100.
    network.top = std::max(network.top, network.bottom - modules::NetworkPanel::heightFor(car->network, canvas));
    modules::NetworkPanel networkPanel;
    networkPanel.draw(canvas, network, car->network, 12345.5f);
    canvas.flush();
    // The caller gets the row, the graph and the network in one list, so that they are also
    // checked against each other.
    kept.insert(kept.end(), notes.begin(), notes.end());
    return kept;
}

// What the status line can say: why an edit was refused, for each box typed
// full with what no box takes.
std::vector<std::string> editRefusals()
{
    std::vector<std::string> refusals;
    modules::ParameterTexts::Texts written;
    modules::ParameterTexts::write(modules::EvolutionParameters(), written);
    for (int box = 0; box < modules::ParameterTexts::BOX_COUNT; ++box) {
        // Each round starts from valid texts and spoils a single box, so the refusal is about that
        // box and no other.
        modules::ParameterTexts::Texts typed;
        std::copy(std::begin(written), std::end(written), std::begin(typed));
        typed[box] = L"-99999999999";
        refusals.push_back(modules::ParameterRefusal::editMessage(typed, written, 0));
    }
    // The seed has a check of its own and is not among the boxes of the loop.
    refusals.push_back(modules::RunSeed::refusal("-99999999999"));
    return refusals;
}

// The messages are copies with the longest values filled in. Nothing ties them to the program, so
// a new or reworded message has to be entered here too.
std::vector<std::string> everyLogMessage(const std::string& folder)
{
    const std::string file = folder + "/" + repeated('g', 251) + ".txt";
    std::vector<std::string> messages = {
        "Evolution started with seed 4294967295: --generation-time 3600.0 --items 10000 --population 5000 --elite "
        "5000 --selector tournament --crossover-rate 0.123456 --mutation-rate 0.123456 --mutation-magnitude 123456.7 "
        "--hidden 100 --weight-range 123456.7",
        "Evolution goes on from generation 9999999 with the random state of " + repeated('g', 251) +
            ".txt: --generation-time 3600.0 --items 10000 --population 5000",
        "Evolution goes on from generation 9999999 with seed 4294967295 (" + repeated('g', 251) +
            ".txt cannot go on exactly: it holds no random state): --generation-time 3600.0",
        "The last run was not kept in " + folder + "/last-run.txt: Permission denied",
        "The last run was not kept: neither XDG_DATA_HOME nor HOME names a folder",
        "Generation 9999999 kept in " + folder + "/last-run.txt",
        "No generation had finished: last-run.txt was not written.",
        "Population not saved in " + folder + "/population-2024-12-31-235959-generation-9999999.txt:",
        "Generation 9999999 saved in " + folder,
        "as population-2024-12-31-235959-generation-9999999.txt",
        "No generation has finished yet: there is nothing to save.",
        "Not started: the loaded networks have 100 hidden neurons,",
        "so Hidden neurons must be 100.",
        "Not loaded: " + file + ":2: generation-time must be a number from 0.1 to 3600, not '60x'",
        "Starting with the stored values shown in the boxes.",
        "The boxes show the stored values again.",
        "Generation 9999999. Best vehicle fitness in last generation was -123456.7",
        "Camera is now following the best performing vehicle.",
        "Only the followed car is drawn (B draws them all).",
        "Following car 5000 (Follow best car goes back).",
        "Network panel on: it shows when the camera follows a car.",
        "Network panel off (N shows it again).",
        "Default values in the boxes: Enter or Start takes them.",
        "Fitness history saved in " + folder,
        "as fitness-2024-12-31-235959-generation-9999999.csv",
        "Fitness history not saved in " + folder +
            "/fitness-2024-12-31-235959-generation-9999999.csv: "
            "No space left on device",
        "Fitness history not saved: neither XDG_DATA_HOME nor HOME names a folder",
        "Make the data folder writable, with room on its disk, then save again.",
        "No generation has finished yet: there is no fitness history to save.",
        "Text size medium, the screen's (Ctrl+Plus, Ctrl+Minus and Ctrl+0 change it).",
    };
    // Refusals reach the log as well, and these come from the program itself instead of being
    // copied.
    for (const std::string& refusal : editRefusals())
        messages.push_back(refusal);
    return messages;
}

} // namespace

// The states follow one another in the same engine and build on each other: the loaded population
// makes the mismatch possible, and the mismatch must still stand when the refused file is loaded.
// Moving a block changes what the later ones see.
TEST(Legibility, TheParameterWindowWithEveryRefusalAndPlan)
{
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        // Made before the engine and so destroyed after it: the program has its folder and
        // variables for as long as it runs.
        DataFolder data;
        NullEngine env(true, screen.width, screen.height);
        ASSERT_TRUE(env.started);
        modules::GUI& gui = *modules::windowPanel()->gui;
        const modules::SavedPopulation population = finishedPopulation();
        // The files must exist before the Load window is opened below, as its list shows what is
        // in the folder.
        data.write(population);
        gui.form.seed = 4294967295u;
        gui.updateGuiContents();
        // Removes what the run just made has logged, so the first check sees the window by itself.
        modules::windowPanel()->screenLog->clear();
        {
            SCOPED_TRACE("a new population");
            expectLegible(guiTexts());
        }
        for (const std::string& refusal : editRefusals()) {
            SCOPED_TRACE(refusal);
            // As a refused edit shows it: in the status line and in the log.
            gui.layout.statusLine->setText(core::stringw(refusal.c_str()).c_str());
            modules::windowPanel()->screenLog->writeLines(core::stringw(refusal.c_str()).c_str(),
                                                          L"The boxes show the stored values again.");
            expectLegible(guiTexts());
        }
        // The last refusal would otherwise still stand in the status line during the checks that
        // follow.
        gui.layout.statusLine->setText(L"");

        gui.setStartingPopulation(population, data.good.string());
        {
            SCOPED_TRACE("Start's plan for a loaded population");
            expectLegible(guiTexts());
        }
        // One neuron more than the loaded networks have, which is enough for the two not to match.
        gui.form.parameters.hiddenNeuronCount = population.parameters.hiddenNeuronCount + 1;
        gui.updateGuiContents();
        {
            SCOPED_TRACE("Start's plan for hidden neurons that do not match");
            expectLegible(guiTexts());
        }

        click(GUIElementIDs::LOAD_POPULATION_BUTTON);
        {
            SCOPED_TRACE("the Load list with the longest names");
            expectLegible(guiTexts());
        }
        auto* list =
            static_cast<gui::IGUIListBox*>(GUIElementIDs::getElementFromID(modules::LoadDialog::LIST_ID, nullptr));
        ASSERT_NE(list, nullptr);
        for (u32 row = 0; row < list->getItemCount(); ++row) {
            // Part of the name is enough to find the refused file, even if the row does not show
            // the name whole.
            if (narrow(list->getListItem(row)).find("rrr") != std::string::npos)
                list->setSelected(static_cast<s32>(row));
        }
        click(modules::LoadDialog::LOAD_BUTTON_ID);
        {
            SCOPED_TRACE("a Load refusal");
            const std::wstring plan = gui.layout.planText->getText();
            // A search from the back that may start only at 0 tests whether the text begins with
            // these words.
            EXPECT_EQ(plan.rfind(L"Not loaded: ", 0), 0u) << narrow(plan.c_str());
            // The line about hidden neurons comes from the mismatch set up earlier. The refusal
            // has to stand above it, not take its place.
            EXPECT_NE(plan.find(L"\nHidden neurons must be"), std::wstring::npos)
                << "what Start will do is not in sight: " << narrow(plan.c_str());
            expectLegible(guiTexts());
        }
    }
}

TEST(Legibility, EveryLogMessageWhole)
{
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        NullEngine env(true, screen.width, screen.height);
        ASSERT_TRUE(env.started);
        // The folder is never created. It only makes the messages that name a path as long as they
        // can get.
        const std::string folder = "/home/" + repeated('u', 200) + "/.local/share/velmora";
        forEachTextSize([&] {
            for (const std::string& message : everyLogMessage(folder)) {
                SCOPED_TRACE(message);
                // Each message is checked alone, so it has the whole log to itself and older lines
                // do not count.
                modules::windowPanel()->screenLog->clear();
                modules::windowPanel()->screenLog->writeLine(core::stringw(message.c_str()).c_str());
                expectLegible(guiTexts());
            }
        });
    }
}

TEST(Legibility, TheRunsPanelsWithTheLongestContents)
{
    // The two forms of the note on where a run's random numbers come from, each with its longest
    // numbers.
    const std::wstring sources[] = {L"seed 4294967295", L"seed 4294967295, continued from generation 9999998"};
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        NullEngine env(true, screen.width, screen.height);
        ASSERT_TRUE(env.started);
        startSmallRun();
        engine.cameraController->setCameraType(modules::ECT_FOLLOW);
        // The followed vehicle is looked at only after a frame has been drawn with the new camera.
        // runPanelTexts() reads its network, so the test cannot go on without one.
        engine.renderFrame();
        ASSERT_NE(engine.cameraController->followedVehicle, nullptr);
        // The first message names no folder, so an empty one will do. It stays in the log through
        // all the checks below.
        modules::windowPanel()->screenLog->writeLine(core::stringw(everyLogMessage("").front().c_str()).c_str());
        forEachTextSize([&] {
            for (bool fast : {false, true}) {
                // Pressed through the window's own buttons, so that the run windows are in the
                // state that belongs to the speed.
                click(fast ? GUIElementIDs::FAST_MODE_BUTTON : GUIElementIDs::NORMAL_SPEED_BUTTON);
                for (const std::wstring& source : sources) {
                    SCOPED_TRACE(testing::Message() << (fast ? "fast, " : "normal speed, ") << narrow(source.c_str()));
                    Notes notes = runPanelTexts(source);
                    const Notes windows = guiTexts();
                    // The panels are drawn on a canvas and the windows by the GUI environment.
                    // Only a joint list shows where a text of one lies over a text of the other.
                    notes.insert(notes.end(), windows.begin(), windows.end());
                    expectLegible(notes);
                }
            }
        });
    }
}

TEST(Legibility, TheHelpWholeOverEverything)
{
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        NullEngine env(true, screen.width, screen.height);
        ASSERT_TRUE(env.started);
        forEachTextSize([&] {
            // In the size the dashboard draws it in.
            const modules::Dashboard& dashboard = *modules::windowPanel()->dashboard;
            modules::PanelCanvas canvas;
            // The help may be drawn in another size than the one chosen for the panels, so the
            // dashboard is asked for it.
            canvas.textFont = dashboard.font(dashboard.helpTextSize());
            Notes notes;
            canvas.notes = &notes;
            canvas.notesLayer = HELP_LAYER;
            modules::HelpOverlay::draw(canvas, static_cast<int>(screen.width), static_cast<int>(screen.height));
            canvas.flush();
            // An empty list has no problems and would pass the check, so this makes sure that the
            // help was really drawn.
            EXPECT_GT(notes.size(), 20u);
            expectLegible(notes);
        });
    }
}

TEST(Legibility, TooltipsOpenWholeBesideOrBelowTheirElement)
{
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        NullEngine env(true, screen.width, screen.height);
        ASSERT_TRUE(env.started);
        // The second round starts a run in the same engine, which changes which windows can be
        // seen.
        for (bool running : {false, true}) {
            if (running)
                startSmallRun();
            for (gui::IGUIElement* window :
                 {static_cast<gui::IGUIElement*>(modules::windowPanel()->gui->layout.parameterWindow),
                  static_cast<gui::IGUIElement*>(modules::windowPanel()->gui->layout.runWindow),
                  static_cast<gui::IGUIElement*>(modules::windowPanel()->gui->layout.cameraWindow)}) {
                // A hidden window cannot be pointed at, so its elements get their turn in the
                // round that shows it.
                if (!window->isVisible())
                    continue;
                for (gui::IGUIElement* element : window->getChildren()) {
                    if (!element->isVisible() || element->getToolTipText().empty())
                        continue;
                    SCOPED_TRACE(testing::Message() << "tooltip of element " << element->getID());
                    // Pointing at the middle of the element makes it the hovered one, as a real
                    // mouse would.
                    SEvent move{};
                    move.EventType = EET_MOUSE_INPUT_EVENT;
                    move.MouseInput.Event = EMIE_MOUSE_MOVED;
                    const core::position2di at = element->getAbsolutePosition().getCenter();
                    move.MouseInput.X = at.X;
                    move.MouseInput.Y = at.Y;
                    engine.device->postEventFromUser(move);
                    // A tooltip opens after the pointer has rested for a while. Moving the clock
                    // on by 2000 ms takes the place of waiting.
                    engine.timer->setTime(engine.timer->getTime() + 2000);
                    engine.renderFrame();
                    engine.renderFrame();
                    gui::IGUIElement* tooltip = nullptr;
                    for (gui::IGUIElement* top : engine.guiEnvironment->getRootGUIElement()->getChildren()) {
                        // The tooltip hangs directly under the root, not under its element, so it
                        // is looked for there.
                        if (isTooltip(top) && top->isVisible())
                            tooltip = top;
                    }
                    ASSERT_NE(tooltip, nullptr);
                    // A tooltip over its own element would hide what it explains.
                    EXPECT_FALSE(boxOf(tooltip->getAbsolutePosition()).overlaps(boxOf(element->getAbsolutePosition())));
                    Notes notes;
                    // Checked alone, since it may cover other texts: what counts is that it is
                    // whole and on the screen.
                    noteElement(tooltip, TOOLTIP_LAYER, notes);
                    expectLegible(notes);
                    // Away, so that the next element's tooltip opens afresh.
                    move.MouseInput.X = 0;
                    // The lowest row of pixels at the left edge, away from the element just
                    // pointed at.
                    move.MouseInput.Y = static_cast<s32>(screen.height) - 1;
                    engine.device->postEventFromUser(move);
                    engine.timer->setTime(engine.timer->getTime() + 2000);
                    engine.renderFrame();
                }
            }
        }
    }
}

TEST(Legibility, TheOtherFileDialogHidesWhatLiesBehindIt)
{
    DataFolder data;
    // The smallest of the screens, where the dialog has the most behind it for its size.
    NullEngine env(true, 800, 600);
    ASSERT_TRUE(env.started);
    click(GUIElementIDs::LOAD_POPULATION_BUTTON);
    click(modules::LoadDialog::OTHER_FILE_BUTTON_ID);
    gui::IGUIElement* dialog = nullptr;
    for (gui::IGUIElement* top : engine.guiEnvironment->getRootGUIElement()->getChildren()) {
        // The file dialog is not at the top level itself but is the first child of a modal screen,
        // which keeps the input from everything else.
        if (top->getType() == gui::EGUIET_MODAL_SCREEN && !top->getChildren().empty())
            dialog = *top->getChildren().begin();
    }
    ASSERT_NE(dialog, nullptr);
    // Checked before the casts and measures below, which make sense for this kind of element only.
    ASSERT_EQ(dialog->getType(), gui::EGUIET_FILE_OPEN_DIALOG);
    // Its first child, drawn before the others, is a backing of no
    // see-through colour under everything but the title bar.
    ASSERT_FALSE(dialog->getChildren().empty());
    gui::IGUIElement* first = *dialog->getChildren().begin();
    ASSERT_EQ(first->getType(), gui::EGUIET_STATIC_TEXT);
    auto* backing = static_cast<gui::IGUIStaticText*>(first);
    // An opaque colour hides nothing unless the background is also drawn, so both are checked.
    EXPECT_EQ(backing->getBackgroundColor().getAlpha(), 255u);
    EXPECT_TRUE(backing->isDrawBackgroundEnabled());
    const Box inside = boxOf(dialog->getAbsolutePosition());
    const Box covered = boxOf(backing->getAbsolutePosition());
    // One or two pixels are allowed at the edges for the frame of the dialog.
    EXPECT_LE(covered.left, inside.left + 1);
    EXPECT_GE(covered.right, inside.right - 2);
    EXPECT_GE(covered.bottom, inside.bottom - 2);
    // The backing may begin below the title bar, whose height follows from the size of the window
    // buttons. With buttons of 15 it may start at most 19 below the dialog's top.
    EXPECT_LE(covered.top, inside.top + 4 + skinSize(gui::EGDS_WINDOW_BUTTON_WIDTH));
}
