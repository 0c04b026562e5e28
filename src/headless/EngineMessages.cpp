/*
 * Writes each engine log event as one prefixed line, a null text as empty, and leaves other events
 * unhandled.
 */
#include "headless/EngineMessages.h"

namespace modules {

bool EngineMessages::OnEvent(const irr::SEvent& event)
{
    if (event.EventType != irr::EET_LOG_TEXT_EVENT)
        return false;
    out << prefix << ": " << (event.LogEvent.Text ? event.LogEvent.Text : "") << std::endl;
    return true;
}

} // namespace modules
