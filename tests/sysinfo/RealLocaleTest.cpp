#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>

#include "LocaleInfo.h"
#include "ToolOutput.h"

namespace {

struct GeneratedLocale {
    const char* locale;
    const char* charmap;
    int codePage;
    const char* currency;
    const char* timePattern;
    const char* hourFormat;
};

const GeneratedLocale generatedLocales[] = {
    // Eight bytes but four characters: the six-character buffer holds them whole.
    {"ber_MA.UTF-8", "UTF-8", 65001, "\u2D37.\u2D4E.", "%T", "24-hour format"},
    {"fa_IR.UTF-8", "UTF-8", 65001, "\u0631\u06CC\u0627\u0644", "%OH:%OM:%OS", "24-hour format"},
    {"lzh_TW.UTF-8", "UTF-8", 65001, "NT$", "%OH\u6642%OM\u5206%OS\u79D2", "24-hour format"},
    {"lt_LT.ISO-8859-13", "ISO-8859-13", 28603, "EUR", "%T", "24-hour format"},
    {"ru_RU.KOI8-R", "KOI8-R", 20866, "\xD2\xD5\xC2", "%T", "24-hour format"},
    // Seven characters, cut to six whole ones in either encoding.
    {"sg_MARS.UTF-8", "UTF-8", 65001, ".\u706B\u661F\u5186\u8CA8\u5E63", "%r", "AM / PM 12-hour format"},
    {"sg_MARS.EUC-JP", "EUC-JP", 20932, ".\xB2\xD0\xC0\xB1\xB1\xDF\xB2\xDF\xCA\xBE", "%r", "AM / PM 12-hour format"},
};

void PrintTo(const GeneratedLocale& generated, std::ostream* out)
{
    *out << generated.locale;
}

// Each locale built by make_locales.sh into the folder the test is given, read as the user's locale. A
// locale that could not be built there skips on its own, saying so.
class GeneratedLocales : public ::testing::TestWithParam<GeneratedLocale> {};

TEST_P(GeneratedLocales, CodePageCurrencyAndHourFormat)
{
    const GeneratedLocale& c = GetParam();
    const char* folder = std::getenv("SG_TEST_LOCPATH");
    if (!folder || !*folder)
        GTEST_SKIP() << "SG_TEST_LOCPATH names no folder of generated locales";
    const ScopedEnv path("LOCPATH", folder);
    const ScopedEnv all("LC_ALL", c.locale);
    // The system's own tool tells whether the locale is there at all.
    if (Trimmed(ToolOutput({"locale", "charmap"})) != c.charmap)
        GTEST_SKIP() << c.locale << " was not generated in " << folder
                     << " (is the locales package installed? sysinfo.generate_locales says why)";
    const LocaleInfo locale(SysInfoSources::Platform());
    EXPECT_EQ(c.codePage, locale.GetAnsiCodePage());
    EXPECT_EQ(c.codePage, locale.GetOemCodePage());
    EXPECT_EQ(c.currency, locale.GetCurrencySymbol());
    EXPECT_EQ(c.timePattern, locale.GetTimeFormatPattern());
    EXPECT_EQ(c.hourFormat, locale.GetHourFormat());
}

std::string LocaleTestName(const ::testing::TestParamInfo<GeneratedLocale>& info)
{
    std::string name = info.param.locale;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Each, GeneratedLocales, ::testing::ValuesIn(generatedLocales), LocaleTestName);

}  // namespace
