/*
 * Both tests keep no state; the remaining calm is passed in.
 */
#include "monitor/HighlightRule.h"

namespace modules {

bool HighlightRule::looksNow(float calmLeft, bool fast)
{
    return fast || calmLeft <= 0;
}

bool HighlightRule::beginsCalm(float fitness)
{
    return fitness > 0;
}

} // namespace modules
