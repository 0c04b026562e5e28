/*
 * Shows the latest messages as static texts near the bottom left of the view and, when echoed is
 * set, prints them to standard output as well. The constructor needs the engine's driver and GUI
 * environment to exist already.
 */
#include "app/ScreenLog.h"

#include <cstdio>
#include <string>

#include "app/Engine.h"

using namespace irr;

namespace modules {

ScreenLog::ScreenLog(bool echoed) : echoed(echoed)
{
    const core::rect<s32>& viewPort = engine.driver->getViewPort();
    const s32 height = viewPort.LowerRightCorner.Y - viewPort.UpperLeftCorner.Y;
    for (int i = 0; i < LINE_COUNT; ++i) {
        // In a view 600 high the rows start at 510, 526, 542, 558 and 574, which leaves 10 pixels
        // below the last.
        const s32 top = height - 90 + 16 * i;
        lines[i] = engine.guiEnvironment->addStaticText(
            L"", core::rect<s32>(10, top, 510, top + 16), false, false, nullptr, -1, false);
        lines[i]->setOverrideColor(video::SColor(0xA0000000));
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
    // Works from the bottom up, so each text is copied before it is overwritten; the oldest drops
    // out.
    for (int i = LINE_COUNT - 1; i > 0; --i)
        lines[i]->setText(lines[i - 1]->getText());
    lines[0]->setText(line);
}

void ScreenLog::clear()
{
    for (int i = 0; i < LINE_COUNT; ++i)
        lines[i]->setText(L"");
}

} // namespace modules
