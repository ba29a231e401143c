#pragma once

#include "Report.h"

#include <string>

// The pages the user's browser gets from the receiver.
namespace ReceiverPages
{
// Thanks, and the values exactly as they were stored.
std::string ThankYou(const Report& report);
// Nothing was stored, and why.
std::string Refused(const std::string& reason);
// The receiver could not store the report (its database failed).
std::string Unavailable();
// The maker's summary refused (no login, a bad request) or not readable just now.
std::string SummaryRefused(const std::string& reason);
std::string SummaryUnavailable();
// An address under the program that is neither the report nor the summary.
std::string NotFound();
}
