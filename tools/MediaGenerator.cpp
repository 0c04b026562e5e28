/*
 * Produces the media folder: three meshes, one font per text size and the panel layout. writeAll()
 * creates the folders, gets the content from the encoders and passes it to the write helpers,
 * which turn a failure into an exception. The font images go through an engine device that is
 * started at the first image, shared by the later ones and released in the destructor.
 */
#include "MediaGenerator.h"

#include "ArenaMeshes.h"
#include "B3DWriter.h"
#include "FontBaker.h"
#include "GuiLayout.h"

#include <irrlicht.h>

#include "monitor/TextSize.h"

#include <climits>
#include <fstream>
#include <stdexcept>

namespace mediagen {

MediaGenerator::MediaGenerator(std::filesystem::path outputDir) : outputDir_(std::move(outputDir)) {}

MediaGenerator::~MediaGenerator()
{
    if (device_)
        device_->drop();
}

// Stops at the first failure and leaves the files already written in place. Existing files are
// overwritten, and a folder that already exists is no error.
void MediaGenerator::writeAll()
{
    std::error_code error;
    std::filesystem::create_directories(outputDir_, error);
    if (error)
        throw std::runtime_error("cannot create " + outputDir_.string() + ": " + error.message());

    writeBytes(outputDir_ / "ground.b3d", B3DWriter::encode(ArenaMeshes::ground(), "ground"));
    writeBytes(outputDir_ / "walls.b3d", B3DWriter::encode(ArenaMeshes::walls(), "walls"));
    writeBytes(outputDir_ / "vehicle.b3d", B3DWriter::encode(ArenaMeshes::vehicle(), "vehicle"));

    // One font for each text size, in a folder of its own: the smallest is
    // also the panel's, whose rows it must fit.
    for (int size = modules::TextSize::SMALLEST; size <= modules::TextSize::LARGEST; ++size) {
        // The font path begins with the media folder, which outputDir_ stands for here, so that
        // part is removed: media/a/b.xml becomes a/b.xml. A path outside media would come out with
        // leading dots and leave the output folder.
        const std::filesystem::path xml =
            outputDir_ / std::filesystem::path(modules::TextSize::fontPath(size)).lexically_relative("media");
        std::filesystem::create_directories(xml.parent_path(), error);
        if (error)
            throw std::runtime_error("cannot create " + xml.parent_path().string() + ": " + error.message());
        // INT_MAX means no limit in practice for the sizes that the panel does not use.
        const int limit = size == modules::TextSize::SMALLEST ? FontBaker::PANEL_CELL_HEIGHT : INT_MAX;
        // The image sits beside its XML under the same stem. Only the bare file name goes to the
        // baker, so the output folder's path does not reach the font through it.
        const std::filesystem::path png = std::filesystem::path(xml).replace_extension(".png");
        const BakedFont font =
            FontBaker::bake(FONT_FILE, modules::TextSize::pixels(size), png.filename().string(), limit);
        writeFontImage(png, font);
        writeText(xml, font.xml);
    }

    writeText(outputDir_ / "gui.xml", GuiLayout::xml());
}

void MediaGenerator::writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    // Binary mode keeps line ends as they are, for text files too, as writeText() ends up here.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may show only now; the check must come after it.
    // It also catches a file that could not be opened.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

void MediaGenerator::writeText(const std::filesystem::path& file, const std::string& text)
{
    writeBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void MediaGenerator::writeFontImage(const std::filesystem::path& file, const BakedFont& font)
{
    if (!device_) {
        irr::SIrrlichtCreationParameters parameters;
        parameters.DriverType = irr::video::EDT_NULL;
        parameters.LoggingLevel = irr::ELL_ERROR;
        device_ = irr::createDeviceEx(parameters);
        if (!device_)
            throw std::runtime_error("cannot start the engine's null driver to write " + file.string());
    }
    irr::video::IVideoDriver* driver = device_->getVideoDriver();
    irr::video::IImage* image =
        driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(font.width, font.height));
    // Coverage is stored row by row: with a width of 256, pixel x = 3, y = 2 is entry 515. It
    // becomes the alpha of a white pixel.
    for (unsigned y = 0; y < font.height; ++y) {
        for (unsigned x = 0; x < font.width; ++x) {
            const irr::u32 alpha = font.alpha[static_cast<std::size_t>(y) * font.width + x];
            image->setPixel(x, y, irr::video::SColor(alpha, 255, 255, 255));
        }
    }
    const bool written = driver->writeImageToFile(image, file.string().c_str());
    // Released before the check, so that a failed write does not leak the image.
    image->drop();
    if (!written)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace mediagen
