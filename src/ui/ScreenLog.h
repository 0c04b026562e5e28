#pragma once

#include <deque>
#include <irrlicht.h>
#include <string>

namespace modules {

// Five rows of text at the bottom left; the newest message is on top. A
// message too long for a row goes on in the rows below it.
// Every line is also written to standard output as it appears, so that a
// terminal keeps the run's history and a script can follow it.
class ScreenLog {
public:
    static constexpr int LINE_COUNT = 5;
    static constexpr int ROW_HEIGHT = 16;
    // The first row's distance from the bottom of the screen.
    static constexpr int HEIGHT_FROM_BOTTOM = 90;

    // The GUI environment owns the elements; the log only points at them.
    irr::gui::IGUIStaticText* lines[LINE_COUNT];

    // Echoed lines also go to standard output.
    explicit ScreenLog(bool echoed);
    void writeLine(const wchar_t* line);
    // Two lines of one message, read top to bottom on screen as on standard output.
    void writeLines(const wchar_t* first, const wchar_t* second);
    void clear();
    // The message that is `index` messages older than the newest, whole,
    // while some of it is shown; empty otherwise.
    std::wstring message(int index) const;

private:
    bool echoed;
    // The messages that may still be seen, newest first.
    std::deque<std::wstring> messages;
    void show(const wchar_t* line);
    void showMessages();
    void setLine(int index, const wchar_t* text);
};

} // namespace modules
