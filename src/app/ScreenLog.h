#pragma once

#include <irrlicht.h>

namespace modules {

// Five rows of text at the bottom left; the newest message is the top row.
class ScreenLog {
public:
    static constexpr int LINE_COUNT = 5;

    // The GUI environment owns the elements; the log only points at them.
    irr::gui::IGUIStaticText* lines[LINE_COUNT];

    ScreenLog();
    void writeLine(const wchar_t* line);
    void clear();

private:
    void setLine(int index, const wchar_t* text);
};

} // namespace modules
