#pragma once

#include <irrlicht.h>
#include <ostream>

namespace modules {

// Takes the engine's log lines, which the engine would otherwise print on
// standard output, and writes them where the runner's own messages go.
class EngineMessages : public irr::IEventReceiver {
public:
    explicit EngineMessages(std::ostream& out) : out(out) {}

    bool OnEvent(const irr::SEvent& event) override;

private:
    std::ostream& out;
};

} // namespace modules
