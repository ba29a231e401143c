#include "SystemReport.h"

// Stands in until the probes are part of the build: produces no lines.
void RunSystemReport(int, char**, wxArrayString&)
{
}
