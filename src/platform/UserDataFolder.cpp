#include "platform/UserDataFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace modules {

namespace {

// The first symbolic link on the way to `folder`, the folder itself first,
// that leads to nothing; empty when there is none. Such a link makes the
// system say only that the folder "exists".
fs::path danglingLink(const fs::path& folder)
{
    for (fs::path step = folder; !step.empty() && step != step.parent_path(); step = step.parent_path()) {
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(step, error)) &&
            fs::status(step, error).type() == fs::file_type::not_found)
            return step;
    }
    return fs::path();
}

} // namespace

std::string UserDataFolder::create(std::string& problem)
{
    const std::string folder = path(problem);
    if (folder.empty())
        return folder;
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error)
        return folder;
    problem = "cannot create the folder " + folder + ": ";
    const fs::path link = danglingLink(folder);
    if (link.empty()) {
        problem += error.message();
    } else {
        const fs::path target = fs::read_symlink(link, error);
        problem += link.string() + " is a symbolic link to " + target.string() +
                   ", which does not exist; create that folder or remove the link";
    }
    return std::string();
}

} // namespace modules
