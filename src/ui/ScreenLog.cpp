#include "ui/ScreenLog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "monitor/TextFit.h"
#include "shell/Engine.h"

using namespace irr;

namespace modules {

namespace {

const video::SColor TEXT_COLOUR(0xFF101010);
const video::SColor BACKING_COLOUR(0xE0E8E8E8);
const s32 PADDING = 3;
const s32 LEFT = 10;

} // namespace

ScreenLog::ScreenLog(bool echoed) : echoed(echoed)
{
    const core::rect<s32>& viewPort = engine.driver->getViewPort();
    const s32 height = viewPort.LowerRightCorner.Y - viewPort.UpperLeftCorner.Y;
    for (int i = 0; i < LINE_COUNT; ++i) {
        const s32 top = height - HEIGHT_FROM_BOTTOM + ROW_HEIGHT * i;
        lines[i] = engine.guiEnvironment->addStaticText(
            L"", core::rect<s32>(LEFT, top, LEFT + MAX_WIDTH, top + ROW_HEIGHT), false, false, nullptr, -1, false);
        lines[i]->setOverrideColor(TEXT_COLOUR);
        lines[i]->setBackgroundColor(BACKING_COLOUR);
        // Setting the colour turns the backing on; an empty line has none.
        lines[i]->setDrawBackground(false);
    }
}

namespace {

// The program widens its narrow texts byte by byte, so narrowing them the
// same way gives back their bytes.
void printLine(const wchar_t* line)
{
    std::string narrow;
    for (const wchar_t* c = line; *c; ++c)
        narrow += static_cast<char>(*c);
    narrow += '\n';
    std::fputs(narrow.c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

void ScreenLog::writeLine(const wchar_t* line)
{
    if (echoed)
        printLine(line);
    show(line);
}

void ScreenLog::writeLines(const wchar_t* first, const wchar_t* second)
{
    if (echoed) {
        printLine(first);
        printLine(second);
    }
    // The newest line is shown on top.
    show(second);
    show(first);
}

void ScreenLog::show(const wchar_t* line)
{
    messages.emplace_front(line);
    // Each message takes a row at least.
    if (messages.size() > static_cast<std::size_t>(LINE_COUNT))
        messages.pop_back();
    showMessages();
}

void ScreenLog::clear()
{
    messages.clear();
    showMessages();
}

std::wstring ScreenLog::message(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < messages.size() ? messages[static_cast<std::size_t>(index)]
                                                                           : std::wstring();
}

gui::IGUIFont* ScreenLog::shownFont() const
{
    return font ? font : engine.guiEnvironment->getSkin()->getFont();
}

void ScreenLog::setFont(gui::IGUIFont* chosen)
{
    font = chosen;
    gui::IGUIFont* shown = shownFont();
    const s32 rowHeight =
        shown ? std::max(ROW_HEIGHT, static_cast<s32>(shown->getDimension(L"Ag").Height) + 2) : ROW_HEIGHT;
    const core::rect<s32>& viewPort = engine.driver->getViewPort();
    // As much wider as the font is larger, but leaving half of a wide screen
    // to the panels at the right.
    maxWidth = std::min(MAX_WIDTH * rowHeight / ROW_HEIGHT, std::max(MAX_WIDTH, viewPort.getWidth() / 2 - 2 * LEFT));
    const s32 bottom = viewPort.getHeight() - (HEIGHT_FROM_BOTTOM - LINE_COUNT * ROW_HEIGHT);
    for (int i = 0; i < LINE_COUNT; ++i) {
        const s32 top = bottom - (LINE_COUNT - i) * rowHeight;
        lines[i]->setOverrideFont(font);
        lines[i]->setRelativePosition(core::rect<s32>(LEFT, top, LEFT + maxWidth, top + rowHeight));
    }
    // Rows that never held a message keep their whole width, as at the start.
    if (!messages.empty())
        showMessages();
}

core::rect<s32> ScreenLog::area() const
{
    core::rect<s32> rows = lines[0]->getAbsolutePosition();
    rows.addInternalPoint(lines[LINE_COUNT - 1]->getAbsolutePosition().LowerRightCorner);
    rows.LowerRightCorner.X = rows.UpperLeftCorner.X + maxWidth;
    return rows;
}

void ScreenLog::showMessages()
{
    gui::IGUIFont* shown = shownFont();
    const TextFit::Measure measure = [shown](const std::wstring& text) {
        return shown ? static_cast<int>(shown->getDimension(text.c_str()).Width) : 0;
    };
    int row = 0;
    for (const std::wstring& message : messages) {
        // A message longer than the rows left ends in the mark; standard
        // output has it whole.
        for (const std::wstring& part : TextFit::wrapInto(message, maxWidth - 2 * PADDING, LINE_COUNT - row, measure))
            setLine(row++, part.c_str());
    }
    while (row < LINE_COUNT)
        setLine(row++, L"");
}

void ScreenLog::setLine(int index, const wchar_t* text)
{
    gui::IGUIStaticText* line = lines[index];
    // The text is read first: it may be this line's own.
    const core::stringw kept(text);
    line->setText(kept.c_str());
    // A backing as wide as the text, so that it stays readable over the
    // cars without covering more of the arena than it must.
    core::rect<s32> area = line->getRelativePosition();
    gui::IGUIFont* shown = shownFont();
    const s32 width =
        shown && !kept.empty() ? static_cast<s32>(shown->getDimension(kept.c_str()).Width) + 2 * PADDING : 0;
    area.LowerRightCorner.X = area.UpperLeftCorner.X + std::min(width, maxWidth);
    line->setRelativePosition(area);
    line->setDrawBackground(!kept.empty());
}

} // namespace modules
