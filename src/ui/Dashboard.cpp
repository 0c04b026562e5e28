/*
 * Lays out and draws the panels over the scene: progress, graph, network and help. The recorder
 * gathers the history as an observer of the world, countSteps() adds up the steps, and draw()
 * feeds both to the meter before it paints. The visibility methods decide what is drawn, what
 * covers() reports and how much of the screen counts as free for the camera's centre. A change of
 * text size sets the fonts first and then arranges the layout again.
 */
#include "ui/Dashboard.h"

#include <algorithm>

#include "shell/CameraController.h"
#include "shell/Engine.h"
#include "ui/WindowPanel.h"
#include "ui/ScreenLog.h"
#include "evolution/Evolver.h"
#include "monitor/CarRank.h"
#include "parameters/numberToString.h"
#include "ui/GUI.h"
#include "ui/HelpOverlay.h"
#include "world/Vehicle.h"
#include "world/World.h"

using namespace irr;

namespace modules {

namespace {

// The smallest box that holds both; an empty box (right <= left) holds nothing.
Box unite(const Box& a, const core::rect<s32>& r)
{
    const Box b{r.UpperLeftCorner.X, r.UpperLeftCorner.Y, r.LowerRightCorner.X, r.LowerRightCorner.Y};
    if (a.right <= a.left)
        return b;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

MonitorLayout arrangeOnScreen(int lineHeight)
{
    Box runWindows;
    for (gui::IGUIElement* window : {windowPanel()->gui->layout.cameraWindow, windowPanel()->gui->layout.runWindow,
                                     windowPanel()->gui->layout.fastModeWindow})
        runWindows = unite(runWindows, window->getAbsolutePosition());
    const Box log = unite(Box{}, windowPanel()->screenLog->area());
    const core::dimension2du screen = engine.driver->getScreenSize();
    return MonitorLayout::arrange(static_cast<int>(screen.Width), static_cast<int>(screen.Height), runWindows, log,
                                  lineHeight);
}

} // namespace

// The layout is declared before the recorder and so is ready when the recorder takes its column
// count from it: a graph 400 pixels wide gives 200 columns. This first arrangement uses the base
// line height, as no font is loaded yet; setTextSize() arranges it again at the end.
Dashboard::Dashboard(World& world)
    : layout(arrangeOnScreen(MonitorLayout::BASE_LINE_HEIGHT)),
      recorder(static_cast<std::size_t>(layout.graph.width() / 2)), graphShown(true), networkShown(true),
      helpShown(false), textSize(TextSize::SMALLEST), world(world), steps(0), meteringFastMode(false)
{
    // The fonts must be in place before setTextSize() below, which looks one up. A size that fails
    // to load stays null here, and font() puts the skin's font in its place.
    for (int size = TextSize::SMALLEST; size <= TextSize::LARGEST; ++size)
        fonts[size] = engine.guiEnvironment->getFont(TextSize::fontPath(size).c_str());
    world.addGenerationObserver(recorder);
    setTextSize(screenTextSize());
}

Dashboard::~Dashboard()
{
    // The recorder is a member and ends with the dashboard, while the world is only referred to,
    // so it has to be taken off the world's observers here.
    world.removeGenerationObserver(recorder);
}

void Dashboard::runStarted()
{
    // The evolver counts generations from 0 and the graph from 1, hence the added one; without an
    // evolver the history begins at 1.
    recorder.history.clear(world.evolver ? world.evolver->generation + 1L : 1L);
    steps = 0;
    meteringFastMode = engine.fastMode;
    meter.restart(engine.timer->getRealTime(), 0, 0);
}

void Dashboard::countSteps(long taken)
{
    steps += static_cast<std::uint64_t>(taken);
}

bool Dashboard::progressVisible() const
{
    return world.evolver != nullptr;
}

bool Dashboard::graphVisible() const
{
    return graphShown && progressVisible();
}

bool Dashboard::networkVisible() const
{
    // draw() reads the followed car without a test of its own once this returns true, so the check
    // for null must stay part of it.
    const CameraController* camera = engine.cameraController;
    return networkShown && progressVisible() && camera && camera->type == ECT_FOLLOW && camera->followedVehicle;
}

bool Dashboard::covers(int x, int y) const
{
    // A box one pixel wide and high stands for the point, so that the panels' overlap test can be
    // used. While the help is shown, every point counts as covered.
    const Box point{x, y, x + 1, y + 1};
    return helpShown || (progressVisible() && layout.progress.overlaps(point)) ||
           (graphVisible() && layout.graph.overlaps(point)) || (networkVisible() && layout.network.overlaps(point));
}

void Dashboard::draw()
{
    // The code below reads the evolver without testing it again, so this return has to stay ahead
    // of it.
    if (!progressVisible())
        return;
    const u32 now = engine.timer->getRealTime();
    // The running generation counts as a fraction, held at 1: at 5 s of 20 s the share is 0.25,
    // and with 12 generations in the history the meter is given 12.25. A generation time of 0
    // gives a share of 0 instead of a division by zero.
    const double share = world.generationTime > 0 ? std::min(world.elapsedTime / world.generationTime, 1.0f) : 0.0;
    const double generations = static_cast<double>(recorder.history.generationCount()) + share;
    // The meter starts afresh when the mode changes; otherwise one measurement would span steps
    // taken in both modes.
    if (engine.fastMode != meteringFastMode) {
        meteringFastMode = engine.fastMode;
        meter.restart(now, steps, generations);
    } else {
        meter.sample(now, steps, generations);
    }

    const Box free = layout.freeView(graphVisible(), networkVisible());
    const float width = static_cast<float>(std::max(layout.screen.width(), 1));
    const float height = static_cast<float>(std::max(layout.screen.height(), 1));
    // The middle of the free area in coordinates from -1 to 1, with y pointing up. On a screen
    // 1000 pixels wide with 0 to 700 free, x is 700 / 1000 - 1 = -0.3, left of the centre.
    engine.cameraController->viewCentreGoal.set((free.left + free.right) / width - 1,
                                                1 - (free.top + free.bottom) / height);

    const long running = world.evolver->generation + 1L;
    progress.draw(canvas, layout.progress, running, world.elapsedTime, world.generationTime, world.generationSteps,
                  engine.fastMode ? &meter : nullptr, randomSource, engine.pause.paused());
    drawFollowedCar();
    if (graphVisible())
        graph.draw(canvas, layout.graph, recorder.history, running);
    if (networkVisible()) {
        const Vehicle* car = engine.cameraController->followedVehicle;
        // No taller than the network needs, so that less of the arena is covered.
        Box box = layout.network;
        // The bottom edge stays and the top only moves down: with a top of 300, a bottom of 700
        // and a needed height of 250, the box starts at 450. A network needing 500 keeps the top
        // at 300.
        box.top = std::max(box.top, box.bottom - NetworkPanel::heightFor(car->network, canvas));
        networkPanel.draw(canvas, box, car->network, car->fitness);
    }
    canvas.flush();
}

void Dashboard::drawFollowedCar()
{
    const Vehicle* followed = engine.cameraController->followedVehicle;
    // The pointer is only compared until it is found among the world's cars, and its fitness is
    // read after that.
    const auto place = std::find(world.vehicles.begin(), world.vehicles.end(), followed);
    if (!followed || place == world.vehicles.end())
        return;
    // Filled in the order of world.vehicles, so that the index found above also picks the followed
    // car's entry for the rank.
    fitness.clear();
    for (const Vehicle* vehicle : world.vehicles)
        fitness.push_back(vehicle->fitness);
    const auto index = static_cast<std::size_t>(place - world.vehicles.begin());
    // At normal speed the best is chosen anew only every few seconds, so
    // that the camera stays calm: said first, where a long row keeps it, so
    // that a rank other than 1 is not read as a fault. Fast mode chooses it
    // at every frame.
    core::stringw line(L"Car ");
    if (!engine.cameraController->carChosen && !engine.stepsFast()) {
        line = L"Best of ";
        line += core::stringw(static_cast<s32>(HIGHLIGHT_PERIOD));
        line += L" s, car ";
    }
    // Cars are numbered from 1 on the screen: the one at index 2 is car 3.
    line += core::stringw(static_cast<s32>(index + 1));
    line += L": fitness ";
    line += numberToString(followed->fitness);
    line += L", rank ";
    line += core::stringw(CarRank::of(fitness, index));
    line += L" of ";
    line += core::stringw(static_cast<s32>(fitness.size()));
    progress.drawFollowedCar(canvas, layout.progress, line);
}

void Dashboard::drawHelp()
{
    if (!helpShown)
        return;
    const core::dimension2du screen = engine.driver->getScreenSize();
    // The help may need a smaller font than the panels, which share this canvas; the chosen font
    // is put back after the help is drawn.
    canvas.textFont = font(helpTextSize());
    HelpOverlay::draw(canvas, static_cast<int>(screen.Width), static_cast<int>(screen.Height));
    canvas.flush();
    canvas.textFont = font(textSize);
}

void Dashboard::setTextSize(int size)
{
    textSize = std::clamp(size, TextSize::SMALLEST, TextSize::LARGEST);
    canvas.textFont = font(textSize);
    // Both fonts are set before the layout is arranged, because arranging reads the log's area and
    // is given the canvas's line height.
    windowPanel()->screenLog->setFont(canvas.textFont);
    // The graph keeps its width, and with it the recorder's history.
    layout = arrangeOnScreen(canvas.lineHeight());
}

int Dashboard::screenTextSize() const
{
    const core::dimension2du screen = engine.driver->getScreenSize();
    return TextSize::forScreen(static_cast<int>(screen.Width), static_cast<int>(screen.Height));
}

gui::IGUIFont* Dashboard::font(int size) const
{
    // The clamp keeps the index among the sizes that the constructor filled in.
    gui::IGUIFont* chosen = fonts[std::clamp(size, TextSize::SMALLEST, TextSize::LARGEST)];
    return chosen ? chosen : engine.guiEnvironment->getSkin()->getFont();
}

int Dashboard::helpTextSize() const
{
    const core::dimension2du screen = engine.driver->getScreenSize();
    // A canvas of its own for measuring leaves the font of the drawing canvas alone.
    PanelCanvas measuring;
    int size = textSize;
    // The smallest size is returned without being measured, so it is used even where the help does
    // not fit. From two sizes above it, at most two are tried.
    for (; size > TextSize::SMALLEST; --size) {
        measuring.textFont = font(size);
        if (HelpOverlay::fits(measuring, static_cast<int>(screen.Width), static_cast<int>(screen.Height)))
            break;
    }
    return size;
}

} // namespace modules
