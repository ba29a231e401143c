#include "SystemReport.h"

// Placeholder until the report sections land: produces no lines.
void RunSystemReport(int, char**, wxArrayString&)
{
}
