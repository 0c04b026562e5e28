#include "monitor/TextSize.h"

#include <algorithm>

namespace modules {

namespace {

struct Size {
    const char* name;
    int pixels;
    // The least width and height of a screen that gets this size.
    int screenWidth;
    int screenHeight;
};

// Rows of 14, 17, 20 and 24 pixels: the largest is 2.2 % of a 1080-line
// screen, which a room can read from a projector.
const Size SIZES[TextSize::COUNT] = {
    {"small", 13, 0, 0},
    {"medium", 16, 1600, 900},
    {"large", 19, 2560, 1440},
    {"huge", 23, 3840, 2160},
};

} // namespace

const char* TextSize::name(int size)
{
    return SIZES[std::clamp(size, SMALLEST, LARGEST)].name;
}

std::optional<int> TextSize::named(const std::string& name)
{
    for (int size = SMALLEST; size <= LARGEST; ++size) {
        if (name == SIZES[size].name)
            return size;
    }
    return std::nullopt;
}

std::string TextSize::fontPath(int size)
{
    // The engine finds media by their bare names, so each size's files are
    // named apart; the smallest keeps the name it had alone.
    const int clamped = std::clamp(size, SMALLEST, LARGEST);
    if (clamped == SMALLEST)
        return "media/font1/font.xml";
    const std::string name = "font" + std::to_string(clamped + 1);
    return "media/" + name + "/" + name + ".xml";
}

int TextSize::pixels(int size)
{
    return SIZES[std::clamp(size, SMALLEST, LARGEST)].pixels;
}

int TextSize::forScreen(int width, int height)
{
    int chosen = SMALLEST;
    for (int size = SMALLEST; size <= LARGEST; ++size) {
        if (width >= SIZES[size].screenWidth && height >= SIZES[size].screenHeight)
            chosen = size;
    }
    return chosen;
}

int TextSize::larger(int size)
{
    return std::min(size + 1, LARGEST);
}

int TextSize::smaller(int size)
{
    return std::max(size - 1, SMALLEST);
}

} // namespace modules
