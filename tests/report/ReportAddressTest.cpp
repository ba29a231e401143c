#include "ReportAddress.h"

#include <gtest/gtest.h>

namespace
{
wxArrayString Summary(const char* os, const char* cpu, const char* speed, const char* count,
                      const char* renderer, const char* memory)
{
    wxArrayString lines;
    for (const char* value : {os, cpu, speed, count, renderer, memory})
        lines.Add(wxString::FromUTF8(value));
    return lines;
}

struct Case
{
    const char* values[6];
    const char* address;
};

TEST(ReportAddress, ValuesAreInsertedAndEncodedInOrder)
{
    const Case cases[] = {
        {{"Windows XP", "Intel Pentium III", "2400 MHz", "1", "GeForce 2 MX", "512 MB"},
         "http://www.example.com/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3"
         "%26amp;os=Windows%20XP%26amp;cpu=Intel%20Pentium%20III%26amp;cpuspeed=2400%20MHz"
         "%26amp;ncpu=1%26amp;glrenderer=GeForce%202%20MX%26amp;mem=512%20MB"},
        {{"a", "b", "c", "d", "R&D", "f"},
         "http://www.example.com/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3"
         "%26amp;os=a%26amp;cpu=b%26amp;cpuspeed=c%26amp;ncpu=d%26amp;glrenderer=R%26amp;D%26amp;mem=f"},
        // A space next to "&": each replacement leaves the other's output alone.
        {{"a & b", "", "", "", "", ""},
         "http://www.example.com/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3"
         "%26amp;os=a%20%26amp;%20b%26amp;cpu=%26amp;cpuspeed=%26amp;ncpu=%26amp;glrenderer=%26amp;mem="},
        // What a browser or server would cut ("#"), decode ("%"), drop or re-encode, and a "=" that
        // would start a field after a value's "&"; a "+" stays.
        {{"100%", "#1", "C++", "%20", "%s%d", "%26"},
         "http://www.example.com/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3"
         "%26amp;os=100%25%26amp;cpu=%231%26amp;cpuspeed=C++%26amp;ncpu=%2520%26amp;glrenderer=%25s%25d%26amp;mem=%2526"},
        {{"a\tb", "x=y", "Intel\xC2\xAE Core\xE2\x84\xA2", "\x7F", "line\r\nend", "R&D=1"},
         "http://www.example.com/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3"
         "%26amp;os=a%09b%26amp;cpu=x%3Dy%26amp;cpuspeed=Intel%C2%AE%20Core%E2%84%A2%26amp;ncpu=%7F"
         "%26amp;glrenderer=line%0D%0Aend%26amp;mem=R%26amp;D%3D1"},
        {{"a|b", "<c>", "d^e", "\"q\"", "|<>^\"", "x"},
         "http://www.example.com/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3"
         "%26amp;os=a%7Cb%26amp;cpu=%3Cc%3E%26amp;cpuspeed=d%5Ee%26amp;ncpu=%22q%22"
         "%26amp;glrenderer=%7C%3C%3E%5E%22%26amp;mem=x"},
        {{"$(touch FILE)", "`id`", "'s'", ";", "a\\b", "*"},
         "http://www.example.com/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3"
         "%26amp;os=$(touch%20FILE)%26amp;cpu=`id`%26amp;cpuspeed='s'%26amp;ncpu=;"
         "%26amp;glrenderer=a\\b%26amp;mem=*"},
    };
    for (const Case& c : cases)
    {
        const wxArrayString summary = Summary(c.values[0], c.values[1], c.values[2], c.values[3], c.values[4], c.values[5]);
        EXPECT_EQ(BuildReportAddress("http://www.example.com", summary).utf8_string(), c.address);
    }
}

TEST(ReportAddress, SiteIsTakenAsTextAndEncodedLikeTheRest)
{
    EXPECT_EQ(BuildReportAddress("http://h%s x", Summary("1", "2", "3", "4", "5", "6")).utf8_string(),
              "http://h%s%20x/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3"
              "%26amp;os=1%26amp;cpu=2%26amp;cpuspeed=3%26amp;ncpu=4%26amp;glrenderer=5%26amp;mem=6");
}

TEST(ReportAddress, MissingSummaryLinesCountAsEmpty)
{
    wxArrayString two;
    two.Add("Linux");
    two.Add("Xeon");
    EXPECT_EQ(BuildReportAddress("http://s", two).utf8_string(),
              "http://s/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3"
              "%26amp;os=Linux%26amp;cpu=Xeon%26amp;cpuspeed=%26amp;ncpu=%26amp;glrenderer=%26amp;mem=");
}

TEST(ReportAddress, ExperienceReportAsksForTheSummaryOnceAndBuildsTheAddressFromIt)
{
    std::vector<std::vector<std::string>> calls;
    const wxString address = ExperienceReportAddress("http://www.example.com", [&](int count, char** vector, wxArrayString& lines) {
        EXPECT_TRUE(lines.IsEmpty());
        calls.emplace_back(vector, vector + count);
        for (const char* value : {"os", "cpu", "1 MHz", "2", "r", "3 MB"})
            lines.Add(value);
    });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::vector<std::string>{"-R"});
    EXPECT_EQ(address.utf8_string(),
              "http://www.example.com/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3"
              "%26amp;os=os%26amp;cpu=cpu%26amp;cpuspeed=1%20MHz%26amp;ncpu=2%26amp;glrenderer=r%26amp;mem=3%20MB");
}
}
