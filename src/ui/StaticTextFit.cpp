/*
 * Wraps text to an element's width in the skin's font and sets it on the element. Every public
 * method ends in fit, which tries the full name, searches for a shorter one if that takes too many
 * rows, and joins the wrapped rows. Since the name is passed through the compose callback again on
 * each try, only the name gives way while the text around it stays.
 */
#include "ui/StaticTextFit.h"

#include <algorithm>
#include <cwchar>

#include "monitor/TextFit.h"
#include "shell/Engine.h"

using namespace irr;

namespace modules {

namespace {

std::wstring widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

TextFit::Measure measureWith(gui::IGUIFont* font)
{
    return [font](const std::wstring& text) {
        // Without a font every text measures 0 wide, and rowsOf then takes a row as 1 pixel high.
        return font ? static_cast<int>(font->getDimension(text.c_str()).Width) : 0;
    };
}

// The rows the element shows, as the engine's static text puts them apart.
int rowsOf(gui::IGUIElement* element)
{
    gui::IGUIFont* font = engine.guiEnvironment->getSkin()->getFont();
    const int rowHeight = font ? static_cast<int>(font->getDimension(L"A").Height) + font->getKerningHeight() : 1;
    // Part rows don't count: 50 pixels at 16 a row give 3. The inner max avoids a division by
    // zero, the outer keeps one row for a very low element.
    return std::max(1, element->getRelativePosition().getHeight() / std::max(rowHeight, 1));
}

} // namespace

std::wstring StaticTextFit::fit(const Compose& compose, const std::string& name, int width, int rows)
{
    const TextFit::Measure measure = measureWith(engine.guiEnvironment->getSkin()->getFont());
    auto fits = [&](const std::string& shownName) {
        return static_cast<int>(TextFit::wrap(widen(compose(shownName)), width, measure).size()) <= rows;
    };
    std::string shownName = name;
    if (!fits(name)) {
        // The longest start of the name that lets the whole fit.
        const std::string mark(TextFit::MARK, TextFit::MARK + std::wcslen(TextFit::MARK));
        // Halving keeps `tooLong` at a length known not to fit, while `longest` has fitted or is
        // still the untested 0. For 8 letters it tries 4, then 2 or 6. If even the mark alone is
        // too much, wrapInto below limits the rows.
        std::size_t longest = 0;
        std::size_t tooLong = name.size();
        while (tooLong - longest > 1) {
            const std::size_t middle = (longest + tooLong) / 2;
            if (fits(name.substr(0, middle) + mark))
                longest = middle;
            else
                tooLong = middle;
        }
        shownName = name.substr(0, longest) + mark;
    }
    std::wstring joined;
    for (const std::wstring& row : TextFit::wrapInto(widen(compose(shownName)), width, rows, measure))
        joined += (joined.empty() ? L"" : L"\n") + row;
    return joined;
}

void StaticTextFit::show(gui::IGUIElement* element, const std::string& text)
{
    // The callback ignores the name, so nothing can be shortened and wrapInto alone limits the
    // text.
    showNaming(
        element, [&text](const std::string&) { return text; }, std::string());
}

void StaticTextFit::showNaming(gui::IGUIElement* element, const Compose& compose, const std::string& name)
{
    element->setText(fit(compose, name, element->getRelativePosition().getWidth(), rowsOf(element)).c_str());
}

void StaticTextFit::showAbove(gui::IGUIElement* element, const std::string& above, const Compose& compose,
                              const std::string& name)
{
    const int width = element->getRelativePosition().getWidth();
    const int rows = rowsOf(element);
    const TextFit::Measure measure = measureWith(engine.guiEnvironment->getSkin()->getFont());
    const int wanted = static_cast<int>(TextFit::wrap(widen(compose(name)), width, measure).size());
    // With 4 rows, a text wanting 2 gets 2, and one wanting 5 gets 3, leaving 1 for `above`. A
    // single row goes to the composed text and `above` is dropped.
    const int belowRows = rows > 1 ? std::min(wanted, rows - 1) : 1;
    std::wstring shown;
    if (rows > belowRows) {
        for (const std::wstring& row : TextFit::wrapInto(widen(above), width, rows - belowRows, measure))
            shown += row + L"\n";
    }
    shown += fit(compose, name, width, belowRows);
    element->setText(shown.c_str());
}

} // namespace modules
