#pragma once

#include <functional>
#include <irrlicht.h>
#include <string>

namespace modules {

// Texts set into the engine's static texts and list rows, in the skin's
// font, so that they show whole, as the engine clips at an element's edge without a mark: wrapped
// onto the rows the element has, a name in them shortened first, and the
// last row ending in TextFit's mark when even then the text needs more.
class StaticTextFit {
public:
    // Builds a text around a name.
    using Compose = std::function<std::string(const std::string& name)>;

    // Shows the text in the element's rows.
    static void show(irr::gui::IGUIElement* element, const std::string& text);
    // Shows compose(name), the name shortened as far as the whole needs.
    static void showNaming(irr::gui::IGUIElement* element, const Compose& compose, const std::string& name);
    // Shows `above` over compose(name): the composed text keeps the rows it
    // needs, all but the first, and `above` has the rest, shortened there.
    static void showAbove(irr::gui::IGUIElement* element, const std::string& above, const Compose& compose,
                          const std::string& name);
    // compose(name) in `rows` rows of `width` pixels, the name shortened as
    // far as the whole needs; the rows joined by line feeds.
    static std::wstring fit(const Compose& compose, const std::string& name, int width, int rows);
};

} // namespace modules
