/*
 * Claims each log event, even those it drops, so the engine doesn't print them; other events are
 * passed on.
 */
#include "shell/EngineMessages.h"

namespace modules {

bool EngineMessages::OnEvent(const irr::SEvent& event)
{
    if (event.EventType != irr::EET_LOG_TEXT_EVENT)
        return false;
    if (event.LogEvent.Level == irr::ELL_WARNING || event.LogEvent.Level == irr::ELL_ERROR)
        out << prefix << ": " << (event.LogEvent.Text ? event.LogEvent.Text : "") << std::endl;
    return true;
}

} // namespace modules
