#include "DemoOptions.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// The value of an option given as "--name VALUE" or "--name=VALUE"; null when it has none.
const char* ValueOf(const char* argument, const char* name, int* index, int argc, char** argv, bool* matched)
{
    const std::size_t length = std::strlen(name);
    *matched = false;
    if (std::strncmp(argument, name, length) != 0)
        return nullptr;
    if (argument[length] == '=')
    {
        *matched = true;
        return argument + length + 1;
    }
    if (argument[length] != '\0')
        return nullptr;
    *matched = true;
    if (*index + 1 >= argc)
        return nullptr;
    return argv[++*index];
}
} // namespace

DemoOptions::DemoOptions(bool takesMode, const char* defaultMode, double defaultSpin)
    : m_takesMode(takesMode), m_spin(defaultSpin), m_mode(defaultMode ? defaultMode : "")
{
}

bool DemoOptions::Parse(int* argc, char** argv, std::string* error)
{
    std::vector<char*> rest;
    if (*argc > 0)
        rest.push_back(argv[0]);
    for (int i = 1; i < *argc; ++i)
    {
        const char* argument = argv[i];
        bool matched = false;
        if (std::strncmp(argument, "--", 2) != 0)
        {
            rest.push_back(argv[i]);
            continue;
        }
        if (std::strcmp(argument, "--fps") == 0)
        {
            m_reportFrames = true;
            continue;
        }
        if (std::strcmp(argument, "--uncapped") == 0)
        {
            m_uncapped = true;
            continue;
        }
        if (const char* value = ValueOf(argument, "--seconds", &i, *argc, argv, &matched); matched)
        {
            char* end = nullptr;
            errno = 0;
            // Digits only: strtol alone would also take leading blanks and a sign.
            const bool digits = value && std::isdigit(static_cast<unsigned char>(value[0]));
            const long seconds = digits ? std::strtol(value, &end, 10) : 0;
            if (!digits || end == value || *end != '\0' || errno != 0 || seconds < 1 || seconds > MaxSeconds)
            {
                *error = "--seconds wants a whole number from 1 to " + std::to_string(MaxSeconds);
                return false;
            }
            m_seconds = static_cast<int>(seconds);
            continue;
        }
        if (const char* value = ValueOf(argument, "--spin", &i, *argc, argv, &matched); matched)
        {
            char* end = nullptr;
            const bool number = value && std::strchr("+-.0123456789", value[0]) && value[0] != '\0';
            const double spin = number ? std::strtod(value, &end) : 0.0;
            if (!number || end == value || *end != '\0' || !std::isfinite(spin) || std::fabs(spin) > 3600.0)
            {
                *error = "--spin wants degrees per second from -3600 to 3600";
                return false;
            }
            m_spin = spin;
            continue;
        }
        if (m_takesMode)
        {
            if (const char* value = ValueOf(argument, "--mode", &i, *argc, argv, &matched); matched)
            {
                if (!value)
                {
                    *error = "--mode wants a game-mode string";
                    return false;
                }
                m_mode = value;
                continue;
            }
        }
        *error = std::string("unknown option ") + argument;
        return false;
    }
    for (std::size_t i = 0; i < rest.size(); ++i)
        argv[i] = rest[i];
    if (static_cast<int>(rest.size()) < *argc)
        argv[rest.size()] = nullptr;
    *argc = static_cast<int>(rest.size());
    return true;
}
