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
    // In the panel's font; a larger font's rows are as much taller.
    static constexpr int ROW_HEIGHT = 16;
    // The first row's distance from the bottom of the screen, in the panel's font.
    static constexpr int HEIGHT_FROM_BOTTOM = 90;
    // The widest a row grows in the panel's font.
    static constexpr int MAX_WIDTH = 500;

    // The GUI environment owns the elements; the log only points at them.
    irr::gui::IGUIStaticText* lines[LINE_COUNT];

    // Echoed lines also go to standard output.
    explicit ScreenLog(bool echoed);
    void writeLine(const wchar_t* line);
    // Two lines of one message, read top to bottom on screen as on standard output.
    void writeLines(const wchar_t* first, const wchar_t* second);
    void clear();
    // Writes the log in this font (none: the skin's), its rows as tall and
    // as wide as the font needs, up from the bottom of the screen.
    void setFont(irr::gui::IGUIFont* chosen);
    // Where its rows go at their widest, whatever they hold now.
    irr::core::rect<irr::s32> area() const;
    // The message that is `index` messages older than the newest, whole,
    // while some of it is shown; empty otherwise.
    std::wstring message(int index) const;

private:
    bool echoed;
    irr::gui::IGUIFont* font = nullptr;
    int maxWidth = MAX_WIDTH;
    // The messages that may still be seen, newest first.
    std::deque<std::wstring> messages;
    void show(const wchar_t* line);
    void showMessages();
    void setLine(int index, const wchar_t* text);
    irr::gui::IGUIFont* shownFont() const;
};

} // namespace modules
