/*
 * Checks how ToolOptions::Parse turns a command line into report options, flags or an error
 * message. The tests go through the local Parse helper and then read the fields of the object it
 * returns; an empty error means the line was accepted.
 */
#include "ToolOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
ToolOptions Parse(std::vector<const char*> arguments)
{
    // The program name takes argv[0], so even an empty list reaches the parser with a count of 1.
    arguments.insert(arguments.begin(), "sgsysinfo");
    return ToolOptions::Parse(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ToolOptions, AcceptedCommandLines)
{
    ToolOptions o = Parse({"-O", "-p", "-AR"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.reportOptions, (std::vector<std::string>{"-O", "-p", "-AR"}));
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.reportAddress);

    o = Parse({"--report-address"});
    EXPECT_EQ(o.error, "");
    EXPECT_TRUE(o.reportAddress);
    EXPECT_TRUE(o.reportOptions.empty());

    o = Parse({"--help", "-G"});
    EXPECT_EQ(o.error, "");
    EXPECT_TRUE(o.help);
}

TEST(ToolOptions, BadCommandLinesGiveOneLineMessages)
{
    // Control bytes, non-ASCII bytes and the backslash itself come out as \x and two hex digits: a
    // newline gives \x0A, a backslash \x5C.
    const struct
    {
        std::vector<const char*> arguments;
        const char* error;
    } cases[] = {
        {{}, "no option given"},
        {{"-X"}, "unknown option '-X'"},
        {{"-O", "-Ox"}, "unknown option '-Ox'"},
        {{"-"}, "unknown option '-'"},
        {{"O"}, "unknown option 'O'"},
        {{"/O"}, "unknown option '/O'"},
        {{"--all"}, "unknown option '--all'"},
        {{"-h", "--Help"}, "unknown option '--Help'"},
        {{"-O", "a\nb", "-Q"}, "unknown option 'a\\x0Ab'"},
        {{"\x1b[2J\xff\\"}, "unknown option '\\x1B[2J\\xFF\\x5C'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.arguments).error, c.error);
}

TEST(ToolOptions, HugeBadOptionGivesABoundedMessage)
{
    const std::string huge(100000, 'x');
    const ToolOptions o = Parse({huge.c_str()});
    EXPECT_LT(o.error.size(), 300u);
    EXPECT_EQ(o.error.find('\n'), std::string::npos);
}
}
