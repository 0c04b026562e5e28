/*
 * Numbers the panel's elements and declares the search that turns a number into the live element.
 * The numbers come in blocks, with each window on a round hundred and further elements above it:
 * 100 for the parameter window, 200 for the camera, 300 for fast mode and 400 for the run. A
 * number changed here has to change in the layout file too, or the search no longer finds its
 * element.
 */
#pragma once

#include <irrlicht.h>

namespace modules {

// The IDs that tie the program to the elements of "gui.xml".
class GUIElementIDs {
public:
    // These are compile-time constants because GUI::buttonClicked uses the button IDs as case
    // labels, next to those of LoadDialog. A new button needs a number that differs from both
    // sets.
    static constexpr irr::s32 PARAMETER_WINDOW = 100;
    static constexpr irr::s32 START_BUTTON = 101;
    static constexpr irr::s32 GENERATION_TIME_BOX = 102;
    static constexpr irr::s32 ITEM_COUNT_BOX = 103;
    static constexpr irr::s32 POPULATION_SIZE_BOX = 104;
    static constexpr irr::s32 ELITE_COUNT_BOX = 105;
    static constexpr irr::s32 SELECTOR_BOX = 106;
    static constexpr irr::s32 CROSSOVER_RATE_BOX = 107;
    static constexpr irr::s32 MUTATION_RATE_BOX = 108;
    static constexpr irr::s32 MUTATION_MAGNITUDE_BOX = 109;
    static constexpr irr::s32 HIDDEN_NEURON_COUNT_BOX = 110;
    static constexpr irr::s32 WEIGHT_RANGE_BOX = 111;
    static constexpr irr::s32 QUIT_BUTTON = 112;
    static constexpr irr::s32 SEED_BOX = 113;
    static constexpr irr::s32 PLAN_TEXT = 114;
    static constexpr irr::s32 CONTINUE_BUTTON = 115;
    static constexpr irr::s32 LOAD_POPULATION_BUTTON = 116;
    static constexpr irr::s32 NEW_POPULATION_BUTTON = 117;
    static constexpr irr::s32 DEFAULTS_BUTTON = 118;
    static constexpr irr::s32 STATUS_LINE = 120;
    static constexpr irr::s32 CAMERA_WINDOW = 200;
    static constexpr irr::s32 TOP_DOWN_CAMERA_BUTTON = 201;
    static constexpr irr::s32 FOLLOW_CAMERA_BUTTON = 202;
    static constexpr irr::s32 FAST_MODE_WINDOW = 300;
    static constexpr irr::s32 NORMAL_SPEED_BUTTON = 301;
    static constexpr irr::s32 RUN_WINDOW = 400;
    static constexpr irr::s32 FAST_MODE_BUTTON = 401;
    static constexpr irr::s32 STOP_BUTTON = 402;
    static constexpr irr::s32 SAVE_POPULATION_BUTTON = 403;
    static constexpr irr::s32 GRAPH_BUTTON = 404;
    static constexpr irr::s32 PAUSE_BUTTON = 405;
    static constexpr irr::s32 SAVE_FITNESS_BUTTON = 406;

    // Pre-order search of the subtree under start, start included; a null
    // start means the root of the engine's GUI environment. Null if absent.
    static irr::gui::IGUIElement* getElementFromID(int id, irr::gui::IGUIElement* start);
};

} // namespace modules
