#pragma once

#include <string>
#include <vector>

// Names of the sources in the order probes first asked them; shared by the fakes.
using CallLog = std::vector<std::string>;

inline void LogCall(CallLog* log, const char* name)
{
    if (log)
        log->push_back(name);
}
