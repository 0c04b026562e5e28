#include "ui/PopulationList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "evolution/PopulationFile.h"

namespace modules {

namespace {

// The header's lines before the generation: the format line and the ten values.
constexpr int HEADER_LINES = 13;
// Many times what a population file's header takes. Reading no more keeps a
// huge file without line breaks from holding the list up; a header that
// does not fit is no population file's.
constexpr std::streamsize HEADER_BYTES = 4096;

// The generation a population file's header names; -1 when it is not one.
long headerGeneration(const std::filesystem::path& path)
{
    std::string header(HEADER_BYTES, '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(&header[0], HEADER_BYTES);
    header.resize(static_cast<std::size_t>(in.gcount()));
    std::istringstream lines(header);
    std::string line;
    // A line cut off by the bound ends without its line feed.
    const auto readWholeLine = [&]() { return std::getline(lines, line) && !lines.eof(); };
    if (!readWholeLine() || line.rfind(PopulationFile::FORMAT_NAME, 0) != 0)
        return -1;
    for (int i = 0; i < HEADER_LINES && readWholeLine(); ++i) {
        if (line.rfind("generation ", 0) == 0) {
            try {
                return std::stol(line.substr(11));
            } catch (const std::exception&) {
                return -1;
            }
        }
    }
    return -1;
}

// The bytes of the UTF-8 character that begins at `at`; 1 for a byte that
// begins none.
std::size_t utf8Length(const std::string& text, std::size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (at + length > text.size())
        return 1;
    for (std::size_t next = at + 1; next < at + length; ++next) {
        if ((static_cast<unsigned char>(text[next]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

// The file clock need not share the system clock's epoch. One offset, taken
// once per scan, maps every file alike, so that files of the same time stay
// equal (and ordered by name) however long the scan takes.
std::chrono::system_clock::duration fileClockOffset()
{
    using namespace std::chrono;
    return duration_cast<system_clock::duration>(system_clock::now().time_since_epoch() -
                                                 std::filesystem::file_time_type::clock::now().time_since_epoch());
}

std::time_t toTimeT(std::filesystem::file_time_type time, std::chrono::system_clock::duration offset)
{
    using namespace std::chrono;
    return system_clock::to_time_t(
        system_clock::time_point(duration_cast<system_clock::duration>(time.time_since_epoch()) + offset));
}

} // namespace

std::vector<PopulationList::Entry> PopulationList::scan(const std::string& folder)
{
    std::vector<Entry> entries;
    const std::chrono::system_clock::duration offset = fileClockOffset();
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError) || it->path().extension() != ".txt")
            continue;
        const long generation = headerGeneration(it->path());
        const auto modified = it->last_write_time(fileError);
        if (generation < 0 || fileError)
            continue;
        entries.push_back({it->path().string(), it->path().filename().string(), generation, toTimeT(modified, offset)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.name < b.name;
    });
    return entries;
}

std::string PopulationList::describe(const Entry& entry)
{
    char date[32] = "undated";
    if (const std::tm* local = std::localtime(&entry.modified))
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", local);
    return shownName(entry.name) + "  (generation " + std::to_string(entry.generation) + ", " + date + ")";
}

std::string PopulationList::shownName(const std::string& name)
{
    std::string shown;
    for (std::size_t at = 0; at < name.size();) {
        const unsigned char byte = static_cast<unsigned char>(name[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += name[at];
        } else if (byte == '\n') {
            shown += "\\n";
        } else if (byte == '\t') {
            shown += "\\t";
        } else if (byte == '\r') {
            shown += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
            shown += escape;
        } else {
            shown += '?';
            at += utf8Length(name, at);
            continue;
        }
        ++at;
    }
    return shown;
}

} // namespace modules
