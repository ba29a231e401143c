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
}
