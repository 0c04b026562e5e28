#pragma once

#include <irrlicht.h>
#include <ostream>

namespace modules {

// Takes the engine's log lines, which the engine would otherwise print on
// standard output, and writes them where the runner's own messages go.
class EngineMessages : public irr::IEventReceiver {
public:
    // Each line begins with `prefix`, as the runner's own lines do.
    EngineMessages(std::ostream& out, const char* prefix) : out(out), prefix(prefix) {}

    bool OnEvent(const irr::SEvent& event) override;

private:
    std::ostream& out;
    const char* prefix;
};

} // namespace modules
