#include "ReportQuery.h"

#include "ReportAddressFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{
struct Accepted
{
    const char* name;
    std::string query;
    Report expected;
};

// The launcher's address as sgsysinfo printed it on a test machine, then the forms around it.
const std::vector<Accepted> accepted = {
    {"LauncherForm",
     "product=StarglassMarsDemo-1.4.3%26amp;os=Debian%20GNU/Linux%2012%20(bookworm),%20Linux%206.1.0%26amp;"
     "cpu=Oxide%20Virtual%20Processor%20%20%26amp;cpuspeed=2095%20MHz%26amp;ncpu=2%26amp;"
     "glrenderer=llvmpipe%20(LLVM%2015.0.6,%20256%20bits)%26amp;mem=24%20GB",
     {"", "1.4.3", "Debian GNU/Linux 12 (bookworm), Linux 6.1.0", "Oxide Virtual Processor  ", "2095 MHz", "2",
      "llvmpipe (LLVM 15.0.6, 256 bits)", "24 GB"}},
    // A value's own "&" arrives like a separator; "+" and "%7C" as the launcher leaves them.
    {"AmpersandPlusAndOperatorsInValues",
     "product=StarglassMarsDemo-1.4.3%26amp;os=A%20%26amp;%20B%26amp;cpu=C++%26amp;cpuspeed=1%7C2%26amp;"
     "ncpu=%7Cx%7C%26amp;glrenderer=R%26amp;D%20%26amp;%26amp;mem=%281%29",
     {"", "1.4.3", "A & B", "C++", "1|2", "|x|", "R&D &", "(1)"}},
    {"PlainFormAnyOrderPlusIsSpace",
     "mem=1+GB&glrenderer=&ncpu=1&cpuspeed=Unknown&cpu=%2B%26&os=Win%C3%A9&product=StarglassMarsDemo-2.0",
     {"", "2.0", "Win\xC3\xA9", "+&", "Unknown", "1", "", "1 GB"}},
    // Launchers before the "%" and "#" encoding sent a lone "%" as it was.
    {"OldLauncherLonePercent",
     "product=StarglassMarsDemo-1.4.3%26amp;os=100%%26amp;cpu=%4%26amp;cpuspeed=%ZZ%26amp;ncpu=1%26amp;"
     "glrenderer=50%25%26amp;mem=%",
     {"", "1.4.3", "100%", "%4", "%ZZ", "1", "50%", "%"}},
    // Markup and SQL text is stored as it is: the stores bind it and the pages escape it.
    {"MarkupSqlAndATab",
     "product=StarglassMarsDemo-1.4.3&os=%3Cscript%3E&cpu=O'Brien%22q%22&cpuspeed=1%3B+DROP+--+x&"
     "ncpu=a%60b%5C%2F*&glrenderer=SVGA3D%3B+build%3A+RELEASE%3B++LLVM%3B&mem=a%09b",
     {"", "1.4.3", "<script>", "O'Brien\"q\"", "1; DROP -- x", "a`b\\/*", "SVGA3D; build: RELEASE;  LLVM;", "a\tb"}},
    {"EmptyValuesArePresent", "product=StarglassMarsDemo-1%26amp;os=%26amp;cpu=%26amp;cpuspeed=%26amp;ncpu=%26amp;"
                              "glrenderer=%26amp;mem=",
     {"", "1", "", "", "", "", "", ""}},
};

TEST(ReportQuery, AcceptsTheLauncherAndThePlainForms)
{
    for (const Accepted& c : accepted)
    {
        SCOPED_TRACE(c.name);
        const ReportQuery::Result result = ReportQuery::Parse(c.query);
        ASSERT_EQ(result.error, "");
        const Report& r = result.report;
        EXPECT_EQ(r.version, c.expected.version);
        EXPECT_EQ(r.os, c.expected.os);
        EXPECT_EQ(r.cpu, c.expected.cpu);
        EXPECT_EQ(r.cpuspeed, c.expected.cpuspeed);
        EXPECT_EQ(r.ncpu, c.expected.ncpu);
        EXPECT_EQ(r.glrenderer, c.expected.glrenderer);
        EXPECT_EQ(r.mem, c.expected.mem);
    }
}

std::string Plain(const std::string& os, const std::string& product = "StarglassMarsDemo-1.4.3")
{
    return "product=" + product + "&os=" + os + "&cpu=c&cpuspeed=s&ncpu=1&glrenderer=g&mem=m";
}

TEST(ReportQuery, RefusesWithTheReason)
{
    const std::string launcher = "product=StarglassMarsDemo-1.4.3%26amp;os=o%26amp;cpu=c%26amp;cpuspeed=s%26amp;"
                                 "ncpu=1%26amp;glrenderer=g%26amp;mem=m";
    const struct
    {
        std::string query;
        const char* error;
    } cases[] = {
        {"", "The address carries no report."},
        {std::string(8193, 'a'), "The report is longer than 8192 bytes."},
        {"product=StarglassMarsDemo-1.4.3&os=o&cpu=c&cpuspeed=s&ncpu=1&glrenderer=g", "The field \"mem\" is missing."},
        {launcher.substr(0, launcher.find("%26amp;ncpu")) + launcher.substr(launcher.find("%26amp;glrenderer")),
         "The field \"ncpu\" is missing."},
        {Plain("o") + "&os=again", "The field \"os\" appears more than once."},
        {launcher + "%26amp;cpu=again", "The field \"cpu\" appears more than once."},
        {Plain("o") + "&user=me", "The field \"user\" is not part of a report."},
        {"x%26amp;" + launcher, "The field \"x\" is not part of a report."},
        {Plain(std::string(256, 'a')), "The field \"os\" is longer than 255 bytes."},
        {Plain("100%"), "The field \"os\" has a bad percent-encoding."},
        {Plain("%G1"), "The field \"os\" has a bad percent-encoding."},
        {Plain("ab%4"), "The field \"os\" has a bad percent-encoding."},
        {Plain("%C3%28"), "The field \"os\" is not valid UTF-8."},
        {Plain("%C0%AF"), "The field \"os\" is not valid UTF-8."},
        {Plain("%ED%A0%80"), "The field \"os\" is not valid UTF-8."},
        {Plain("%F4%90%80%80"), "The field \"os\" is not valid UTF-8."},
        {Plain("%E2%82"), "The field \"os\" is not valid UTF-8."},
        {Plain("a%0Ab"), "The field \"os\" holds a control character (U+000A), which no summary line holds."},
        {Plain("a%00b"), "The field \"os\" holds a control character (U+0000), which no summary line holds."},
        {Plain("a%7F"), "The field \"os\" holds a control character (U+007F), which no summary line holds."},
        {Plain("a%C2%9Bb"), "The field \"os\" holds a control character (U+009B), which no summary line holds."},
        {Plain("RLO%E2%80%AEevil"),
         "The field \"os\" holds an invisible formatting character (U+202E), which no summary line holds."},
        {Plain("a%E2%81%A6b"),
         "The field \"os\" holds an invisible formatting character (U+2066), which no summary line holds."},
        {Plain("zero%E2%80%8Bwidth"),
         "The field \"os\" holds an invisible formatting character (U+200B), which no summary line holds."},
        {Plain("%EF%BB%BFbom"),
         "The field \"os\" holds an invisible formatting character (U+FEFF), which no summary line holds."},
        {Plain("tag%F3%A0%80%81"),
         "The field \"os\" holds an invisible formatting character (U+E0001), which no summary line holds."},
        {Plain("o", "OtherDemo-1.0"), "The report is not for StarglassMarsDemo-VERSION."},
        {Plain("o", "StarglassMarsDemo-"), "The report is not for StarglassMarsDemo-VERSION."},
        {Plain("o", "StarglassMarsDemo-1..2"), "The report is not for StarglassMarsDemo-VERSION."},
        {Plain("o", "StarglassMarsDemo-1.4.3'--"), "The report is not for StarglassMarsDemo-VERSION."},
        // A parameter appended to the launcher's address (a link tracker's) is a field of its own.
        {launcher + "%26amp;fbclid=IwAR0abc", "The field \"fbclid\" is not part of a report."},
        {launcher + "%26amp;utm_source=x%26amp;y", "The field \"utm_source\" is not part of a report."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.query.substr(0, 120));
        EXPECT_EQ(ReportQuery::Parse(c.query).error, c.error);
    }
}

// Real machines' summary lines, written into the address by the launcher's own code and read back.
TEST(ReportQuery, ReadsBackEveryValueTheLauncherWrites)
{
    const std::array<std::string, 6> values[] = {
        {"Linux 6.1 \xC3\xA9t\xC3\xA9 (Debian\xE2\x80\x94" "bookworm)", "AMD Athlon(tm) 64 X2 Dual Core Processor 4200+",
         "2095 MHz", "2", "SVGA3D; build: RELEASE;  LLVM;", "8 GB"},
        {"Windows 10", "Intel(R) Core(TM) i5\tCPU", "100%", "#2", "GPU #2 of 2", "Radeon 100% edition"},
        {"O'Brien; x\\y -- z", "=SUM(A1)", "+1", "-1", "Radeon %41%42 edition", "@x"},
        {"R&D", "a & b", "&", "&amp;", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2",
         "virgl (Mesa Intel(R) UHD Graphics 620 (KBL GT2))"},
        {"%26amp;mem=1", "x=y&z=w", "<b>\"q\"</b>", "a|b^c", "\xE6\x97\xA5\xE6\x9C\xAC\xD0\xAF", ""},
    };
    for (const auto& v : values)
    {
        const std::string address = ReportAddressFormat::Build("http://www.example.com", v);
        SCOPED_TRACE(address);
        const ReportQuery::Result result = ReportQuery::Parse(address.substr(address.find('?') + 1));
        ASSERT_EQ(result.error, "");
        EXPECT_EQ(result.report.version, "1.4.3");
        const std::array<std::string, 6> read = {result.report.os,   result.report.cpu,        result.report.cpuspeed,
                                                 result.report.ncpu, result.report.glrenderer, result.report.mem};
        EXPECT_EQ(read, v);
    }
}
}
