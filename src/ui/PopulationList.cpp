#include "ui/PopulationList.h"

#include <algorithm>
#include <chrono>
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
    return entry.name + "  (generation " + std::to_string(entry.generation) + ", " + date + ")";
}

} // namespace modules
