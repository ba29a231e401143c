#include "ReportOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The flags as a string in section order: A O P G M H S R, "-" where unset.
const int allStrings = -1;

std::string Flags(const std::vector<std::string>& strings, int count = allStrings)
{
    std::vector<const char*> vector;
    for (const std::string& s : strings)
        vector.push_back(s.c_str());
    const ReportOptions o = ReportOptions::Parse(count == allStrings ? static_cast<int>(vector.size()) : count, vector.data());
    std::string f;
    f += o.all ? 'A' : '-';
    f += o.operatingSystem ? 'O' : '-';
    f += o.processor ? 'P' : '-';
    f += o.graphics ? 'G' : '-';
    f += o.memory ? 'M' : '-';
    f += o.hardDrives ? 'H' : '-';
    f += o.sockets ? 'S' : '-';
    f += o.summary ? 'R' : '-';
    return f;
}

struct Case
{
    std::vector<std::string> strings;
    int count;
    const char* flags;
};

TEST(ReportOptions, TableOfOptionStrings)
{
    const Case cases[] = {
        {{"-O"}, 0, "--------"},
        {{"-O"}, -3, "--------"},
        {{"-O"}, allStrings, "-O------"},
        {{"/O"}, allStrings, "-O------"},
        {{"xo"}, allStrings, "-O------"},
        {{"O"}, allStrings, "--------"},
        {{"A"}, allStrings, "--------"},
        {{""}, allStrings, "--------"},
        {{"-op"}, allStrings, "-OP-----"},
        {{"-OP"}, allStrings, "-OP-----"},
        {{"-P", "-O"}, allStrings, "-OP-----"},
        {{"-gmhs"}, allStrings, "---GMHS-"},
        {{"-A"}, allStrings, "A-------"},
        {{"-AR"}, allStrings, "A------R"},
        {{"-a", "-r"}, allStrings, "A------R"},
        {{"-OOO"}, allStrings, "-O------"},
        {{"-xyz"}, allStrings, "--------"},
        {{"-Q", "-1", "--", "- "}, allStrings, "--------"},
        {{"-O", "-P"}, 1, "-O------"},
    };
    for (const Case& c : cases)
    {
        std::string shown;
        for (const std::string& s : c.strings)
            shown += "[" + s + "]";
        EXPECT_EQ(Flags(c.strings, c.count), c.flags) << shown << " count " << c.count;
    }
}

TEST(ReportOptions, OneCharacterStringSetsNothingWhateverTheCharacter)
{
    for (int c = 1; c < 256; ++c)
    {
        const std::string one(1, static_cast<char>(c));
        EXPECT_EQ(Flags({one}), "--------") << c;
        // The same character after the first position is read.
        const bool isLetter = std::string("AOPGMHSRaopgmhsr").find(static_cast<char>(c)) != std::string::npos;
        EXPECT_EQ(Flags({"-" + one}) != "--------", isLetter) << c;
    }
}
}
