#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace irr {
class IrrlichtDevice;
}

namespace mediagen {

struct BakedFont;

// Writes every file of the media folder. The output depends on nothing but
// this code and the font file, so two runs give the same bytes.
class MediaGenerator {
public:
    static constexpr const char* FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit MediaGenerator(std::filesystem::path outputDir);
    ~MediaGenerator();
    MediaGenerator(const MediaGenerator&) = delete;
    MediaGenerator& operator=(const MediaGenerator&) = delete;

    // Throws std::runtime_error naming the file that could not be made.
    void writeAll();

private:
    void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
    void writeText(const std::filesystem::path& file, const std::string& text);
    void writeFontImage(const std::filesystem::path& file, const BakedFont& font);

    std::filesystem::path outputDir_;
    // The null driver, only for its PNG writer.
    irr::IrrlichtDevice* device_ = nullptr;
};

} // namespace mediagen
