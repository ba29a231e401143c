#include <gtest/gtest.h>

#include "FakeMachine.h"
#include "KeyboardInfo.h"
#include "LocaleInfo.h"
#include "MouseInfo.h"

namespace {

TEST(Keyboard, SettingsAndFailedQuery)
{
    FakeMachine machine;
    KeyboardInfo keyboard(machine.Sources());
    EXPECT_EQ(31, keyboard.GetRepeatSpeed());
    EXPECT_EQ(1, keyboard.GetRepeatDelay());
    machine.input.keyboardWorks = false;
    keyboard.Refresh();
    EXPECT_EQ(31, keyboard.GetRepeatSpeed());
    FakeMachine none;
    none.input.keyboardWorks = false;
    KeyboardInfo empty(none.Sources());
    EXPECT_EQ(0, empty.GetRepeatSpeed());
    EXPECT_EQ(0, empty.GetRepeatDelay());
    empty.Assign(keyboard);
    EXPECT_EQ(31, empty.GetRepeatSpeed());
    EXPECT_EQ(1, empty.GetRepeatDelay());
}

TEST(Mouse, PresentWithSettings)
{
    FakeMachine machine;
    machine.input.mouse.buttonsSwapped = true;
    const MouseInfo mouse(machine.Sources());
    EXPECT_TRUE(mouse.IsMousePresent());
    EXPECT_TRUE(mouse.AreButtonsSwapped());
    EXPECT_EQ(6, mouse.GetFirstThreshold());
    EXPECT_EQ(10, mouse.GetSecondThreshold());
    EXPECT_EQ(1, mouse.GetAcceleration());
}

TEST(Mouse, AbsentGivesFalseAndZerosWhateverTheSettings)
{
    FakeMachine machine;
    MouseInfo mouse(machine.Sources());
    machine.input.mouse.present = false;
    machine.input.mouse.buttonsSwapped = true;
    mouse.Refresh();
    EXPECT_FALSE(mouse.IsMousePresent());
    EXPECT_FALSE(mouse.AreButtonsSwapped());
    EXPECT_EQ(0, mouse.GetFirstThreshold());
    EXPECT_EQ(0, mouse.GetSecondThreshold());
    EXPECT_EQ(0, mouse.GetAcceleration());
    FakeMachine other;
    mouse.Assign(MouseInfo(other.Sources()));
    EXPECT_TRUE(mouse.IsMousePresent());
    EXPECT_EQ(10, mouse.GetSecondThreshold());
}

TEST(Locale, FieldsFromTheInputLocale)
{
    FakeMachine machine;
    const LocaleInfo locale(machine.Sources());
    EXPECT_EQ(1252, locale.GetAnsiCodePage());
    EXPECT_EQ(437, locale.GetOemCodePage());
    EXPECT_EQ("Gregorian - Localized", locale.GetCalendarType());
    EXPECT_EQ("English", locale.GetLanguage());
    EXPECT_EQ("dddd, MMMM dd, yyyy", locale.GetLongDatePattern());
    EXPECT_EQ("United States", locale.GetCountry());
    EXPECT_EQ(1, locale.GetCountryCode());
    EXPECT_EQ("h:mm:ss tt", locale.GetTimeFormatPattern());
    EXPECT_EQ("$", locale.GetCurrencySymbol());
    EXPECT_EQ("AM / PM 12-hour format", locale.GetHourFormat());
    EXPECT_EQ("English (United States)", locale.GetSystemLanguage());
    EXPECT_EQ("Pacific Standard Time", locale.GetTimeZoneName());
    // The low 16 bits of the input locale handle, for every field, in the documented order.
    for (uint32_t id : machine.locale.queriedLocales)
        EXPECT_EQ(0x0409u, id);
    using F = LocaleSource;
    EXPECT_EQ((std::vector<LocaleSource::Field>{F::DefaultAnsiCodePage, F::DefaultOemCodePage, F::EnglishCountry,
                                                 F::CountryCode, F::EnglishLanguage, F::TimeFormat, F::LongDate,
                                                 F::CurrencySymbol, F::TimeMarker, F::CalendarType}),
              machine.locale.queriedFields);
}

TEST(Locale, HourFormats)
{
    const struct {
        const char* value;
        const char* text;
    } cases[] = {{"1", "24-hour format"}, {"0", "AM / PM 12-hour format"}, {"2", "24-hour format"},
                 {"", "AM / PM 12-hour format"}, {"x", "AM / PM 12-hour format"}, {"-1", "24-hour format"}};
    for (const auto& c : cases) {
        FakeMachine machine;
        machine.locale.texts[LocaleSource::TimeMarker] = c.value;
        EXPECT_EQ(c.text, LocaleInfo(machine.Sources()).GetHourFormat()) << c.value;
    }
}

TEST(Locale, CalendarTypes)
{
    const char* const names[] = {"Unknown",
                                 "Gregorian - Localized",
                                 "Gregorian - English strings always",
                                 "Year of the Emperor - Japan",
                                 "Year of Taiwan",
                                 "Tangun Era - Korea",
                                 "Hijri - Arabic lunar",
                                 "Thai",
                                 "Hebrew - Lunar",
                                 "Gregorian Middle East French",
                                 "Gregorian Arabic",
                                 "Gregorian Transliterated English",
                                 "Gregorian Transliterated French",
                                 "Unknown"};
    for (int value = 0; value <= 13; ++value) {
        FakeMachine machine;
        machine.locale.texts[LocaleSource::CalendarType] = std::to_string(value);
        EXPECT_EQ(names[value], LocaleInfo(machine.Sources()).GetCalendarType()) << value;
    }
    for (const char* odd : {"-1", "", "abc"}) {
        FakeMachine machine;
        machine.locale.texts[LocaleSource::CalendarType] = odd;
        EXPECT_EQ("Unknown", LocaleInfo(machine.Sources()).GetCalendarType()) << odd;
    }
}

TEST(Locale, NumbersAndBuffers)
{
    FakeMachine machine;
    machine.locale.texts[LocaleSource::DefaultAnsiCodePage] = "0";
    machine.locale.texts[LocaleSource::DefaultOemCodePage] = "99999999999999";
    machine.locale.texts[LocaleSource::CountryCode] = "49";
    machine.locale.texts[LocaleSource::CurrencySymbol] = "EUR-LONG-SYMBOL";
    machine.locale.texts[LocaleSource::LongDate] = std::string(200, 'd');
    machine.locale.timeZone = "A very long time zone standard name indeed";
    const LocaleInfo locale(machine.Sources());
    EXPECT_EQ(0, locale.GetAnsiCodePage());
    EXPECT_EQ(999999, locale.GetOemCodePage());
    EXPECT_EQ(49, locale.GetCountryCode());
    EXPECT_EQ("EUR-LO", locale.GetCurrencySymbol());
    EXPECT_EQ(std::string(99, 'd'), locale.GetLongDatePattern());
    EXPECT_EQ("A very long time zone standard ", locale.GetTimeZoneName());
    // Each field is asked for with its buffer size in characters; the source cuts whole characters.
    using F = LocaleSource;
    EXPECT_EQ((std::map<LocaleSource::Field, size_t>{{F::DefaultAnsiCodePage, 7}, {F::DefaultOemCodePage, 7},
                                                      {F::EnglishCountry, 260}, {F::CountryCode, 7},
                                                      {F::EnglishLanguage, 260}, {F::TimeFormat, 100},
                                                      {F::LongDate, 100}, {F::CurrencySymbol, 7},
                                                      {F::TimeMarker, 3}, {F::CalendarType, 3}}),
              machine.locale.bufferSizes);
}

TEST(Locale, FailedQueriesKeepEarlierValues)
{
    FakeMachine machine;
    LocaleInfo locale(machine.Sources());
    machine.locale.texts.clear();
    machine.locale.timeZoneWorks = false;
    machine.locale.systemLanguage = std::string(300, 'x');
    locale.Refresh();
    EXPECT_EQ(1252, locale.GetAnsiCodePage());
    EXPECT_EQ("English", locale.GetLanguage());
    EXPECT_EQ("AM / PM 12-hour format", locale.GetHourFormat());
    EXPECT_EQ("English (United States)", locale.GetSystemLanguage());
    EXPECT_EQ("Pacific Standard Time", locale.GetTimeZoneName());

    machine.locale.systemLanguage = "Deutsch";
    machine.locale.reportedLanguageLength = 0;
    locale.Refresh();
    EXPECT_EQ("English (United States)", locale.GetSystemLanguage());
    machine.locale.reportedLanguageLength = 260;
    locale.Refresh();
    EXPECT_EQ("Deutsch", locale.GetSystemLanguage());

    FakeMachine empty;
    empty.locale.texts.clear();
    empty.locale.timeZoneWorks = false;
    empty.locale.systemLanguage.clear();
    const LocaleInfo blank(empty.Sources());
    EXPECT_EQ("", blank.GetLanguage());
    EXPECT_EQ("", blank.GetCalendarType());
    EXPECT_EQ("", blank.GetHourFormat());
    EXPECT_EQ("", blank.GetSystemLanguage());
    EXPECT_EQ("", blank.GetTimeZoneName());
    EXPECT_EQ(0, blank.GetAnsiCodePage());

    locale.Assign(blank);
    EXPECT_EQ("", locale.GetLanguage());
    EXPECT_EQ(0, locale.GetAnsiCodePage());
}

}  // namespace
