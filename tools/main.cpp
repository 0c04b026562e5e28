// velmora-media: writes the meshes, the font and the panel layout that
// Velmora loads from its media folder.
#include "MediaGenerator.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-media <output media folder>\n");
        return 2;
    }
    try {
        mediagen::MediaGenerator generator(argv[1]);
        generator.writeAll();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora-media: %s\n", error.what());
        return 1;
    }
    return 0;
}
