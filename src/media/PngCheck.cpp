#include "media/PngCheck.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

namespace modules {

namespace {

struct Reading {
    const std::vector<std::uint8_t>* bytes;
    std::size_t offset;
    // libpng's own words for the first error.
    char error[200];
};

void onError(png_structp png, png_const_charp message)
{
    Reading* reading = static_cast<Reading*>(png_get_error_ptr(png));
    std::strncpy(reading->error, message, sizeof reading->error - 1);
    png_longjmp(png, 1);
}

// Warnings (a damaged ancillary chunk, which libpng skips) would go to
// standard error; what libpng gets past, the engine does too.
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep into, png_size_t count)
{
    Reading* reading = static_cast<Reading*>(png_get_io_ptr(png));
    if (reading->bytes->size() - reading->offset < count)
        png_error(png, "the file ends before the image does");
    std::memcpy(into, reading->bytes->data() + reading->offset, count);
    reading->offset += count;
}

// Plain C data only from here on: setjmp returns into this frame.
const char* decode(Reading& reading, png_structp png, png_infop info, std::vector<png_byte>& row)
{
    if (setjmp(png_jmpbuf(png)))
        return reading.error;
    png_set_read_fn(png, &reading, readBytes);
    png_set_user_limits(png, PngCheck::MAX_SIDE, PngCheck::MAX_SIDE);
    png_read_info(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    row.resize(png_get_rowbytes(png, info));
    const png_uint_32 height = png_get_image_height(png, info);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, row.data(), nullptr);
    }
    png_read_end(png, nullptr);
    return nullptr;
}

} // namespace

PngCheck::PngCheck(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        problemFound = "it is not a PNG image";
        return;
    }
    Reading reading{&bytes, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        problemFound = "there is not enough memory to check it";
        return;
    }
    std::vector<png_byte> row;
    const char* error = decode(reading, png, info, row);
    if (error) {
        // libpng names a size beyond the user limits in its own words.
        const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
        if (width > MAX_SIDE || height > MAX_SIDE || std::strstr(error, "exceeds user limit")) {
            problemFound = "it is larger than " + std::to_string(MAX_SIDE) + "x" + std::to_string(MAX_SIDE) + " pixels";
        } else {
            problemFound = std::string("it is damaged (") + error + ")";
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
}

} // namespace modules
