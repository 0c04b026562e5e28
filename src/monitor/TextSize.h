#pragma once

#include <optional>
#include <string>

namespace modules {

// The sizes the window's overlays write in, smallest first: one baked font
// each, and which of them a screen gets until the user picks another.
class TextSize {
public:
    static constexpr int COUNT = 4;
    static constexpr int SMALLEST = 0;
    static constexpr int LARGEST = COUNT - 1;

    // As --text-size takes them: "small", "medium", "large", "huge".
    static const char* name(int size);
    // The size of that name, or none.
    static std::optional<int> named(const std::string& name);
    // The font's file, from the working directory; its texture is beside it,
    // of the same name ending in .png.
    static std::string fontPath(int size);
    // The font's pixel size as it was baked; its rows are a little taller.
    static int pixels(int size);

    // The smallest on screens below 1600x900, larger on larger ones: a
    // screen that size is a projector or a monitor watched from further off.
    static int forScreen(int width, int height);
    // One size up or down, held at the ends.
    static int larger(int size);
    static int smaller(int size);
};

} // namespace modules
