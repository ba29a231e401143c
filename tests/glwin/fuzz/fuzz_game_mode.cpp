// Game-mode texts word by word through the parser and the mode match: no fault, criteria as
// counted, and a chosen mode always meets every criterion other than the running number.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameMode.h"

namespace {

// d is the mode's value and c the criterion's. CmpMinimum demands the same as CmpAtLeast here,
// since only the bound is checked and not which mode is preferred. An unknown comparison counts as
// not met, which makes the caller abort.
bool Holds(int comparison, int d, int c)
{
    switch (comparison) {
    case glwin::CmpEqual: return d == c;
    case glwin::CmpNotEqual: return d != c;
    case glwin::CmpAtMost: return d <= c;
    case glwin::CmpAtLeast: return d >= c;
    case glwin::CmpGreater: return d > c;
    case glwin::CmpLess: return d < c;
    case glwin::CmpMinimum: return d >= c;
    default: return false;
    }
}

std::vector<glwin::ModeEntry> Modes()
{
    std::vector<glwin::ModeEntry> modes;
    const int list[][4] = {{640, 480, 16, 60}, {640, 480, 32, 60}, {800, 600, 32, 60},
                           {1024, 768, 16, 60}, {1024, 768, 32, 75}, {1280, 1024, 32, 60}};
    for (const auto& m : list) {
        glwin::ModeEntry entry;
        for (int i = 0; i < 4; ++i) entry.capability[i] = m[i];
        modes.push_back(entry);
    }
    return modes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built once for the process; FindBestMode returns a pointer that is checked against this
    // storage.
    static const std::vector<glwin::ModeEntry> modes = Modes();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<glwin::ModeCriterion> criteria;
    std::size_t position = 0;
    // The <= gives empty text one round too. With "a b" the words start at 0 and 2; the last end
    // is 3, so position becomes 4 and the loop stops.
    while (position <= text.size()) {
        std::size_t end = text.find_first_of(" \t", position);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(position, end - position);
        position = end + 1;
        // The parser receives a C string, so a word containing NUL would reach it cut short.
        if (word.empty() || word.find('\0') != std::string::npos) continue;
        const std::size_t before = criteria.size();
        const int count = glwin::ParseModeWord(word.c_str(), &criteria);
        // A negative count marks a refused word, which must leave the criteria as they were;
        // otherwise the list grows by exactly count.
        if (count < 0 ? criteria.size() != before : criteria.size() != before + static_cast<std::size_t>(count))
            std::abort();
    }
    // Runs before the match because capability serves as an array index further down.
    for (const glwin::ModeCriterion& c : criteria) {
        if (c.capability < 0 || c.capability > 4 || c.comparison < 1 || c.comparison > 7) std::abort();
    }
    const glwin::ModeEntry* chosen = glwin::FindBestMode(modes, criteria);
    if (chosen) {
        if (chosen < modes.data() || chosen >= modes.data() + modes.size()) std::abort();
        for (const glwin::ModeCriterion& c : criteria) {
            if (c.capability != glwin::CapNumber && !Holds(c.comparison, chosen->capability[c.capability], c.value))
                std::abort();
        }
    }
    return 0;
}
