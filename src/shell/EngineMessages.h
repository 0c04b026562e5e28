#pragma once

#include <irrlicht.h>
#include <ostream>

namespace modules {

// Takes the engine's log lines, which the engine would otherwise print on
// standard output, and writes its warnings and errors where the program's
// own messages go; information is dropped.
class EngineMessages : public irr::IEventReceiver {
public:
    // Each line begins with `prefix`, as the program's own lines do.
    EngineMessages(std::ostream& out, const char* prefix) : out(out), prefix(prefix) {}

    bool OnEvent(const irr::SEvent& event) override;

private:
    std::ostream& out;
    const char* prefix;
};

} // namespace modules
