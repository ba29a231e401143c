#include "ReportOptions.h"

ReportOptions ReportOptions::Parse(int count, const char* const* vector)
{
    ReportOptions options;
    if (count <= 0 || vector == nullptr)
        return options;
    for (int i = 0; i < count; ++i)
    {
        const char* option = vector[i];
        if (option == nullptr || option[0] == '\0')
            continue;
        for (const char* c = option + 1; *c != '\0'; ++c)
        {
            switch (*c)
            {
            case 'A': case 'a': options.all = true; break;
            case 'O': case 'o': options.operatingSystem = true; break;
            case 'P': case 'p': options.processor = true; break;
            case 'G': case 'g': options.graphics = true; break;
            case 'M': case 'm': options.memory = true; break;
            case 'H': case 'h': options.hardDrives = true; break;
            case 'S': case 's': options.sockets = true; break;
            case 'R': case 'r': options.summary = true; break;
            default: break;
            }
        }
    }
    return options;
}
