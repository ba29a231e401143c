#include "ExperienceReport.h"

// STUB until the experience report lands: does nothing.
void OpenExperienceReport()
{
}
