// launcher.ini in the program folder: labels, documents and addresses per language, reaching the
// buttons and the opener; a broken file costs only what it breaks.
#include "AppButton.h"
#include "CommandLabels.h"
#include "OpenMainWindow.h"
#include "TextWindow.h"

#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
const std::vector<std::string>& builtIn = CommandLabels();

// The language variables for one scope; unset ones stay unset.
class Language
{
public:
    explicit Language(const std::map<std::string, std::string>& values)
    {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        {
            const char* old = std::getenv(name);
            if (old)
                m_saved[name] = old;
            const auto value = values.find(name);
            if (value != values.end())
                setenv(name, value->second.c_str(), 1);
            else
                unsetenv(name);
        }
    }
    ~Language()
    {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        {
            const auto old = m_saved.find(name);
            if (old != m_saved.end())
                setenv(name, old->second.c_str(), 1);
            else
                unsetenv(name);
        }
    }

private:
    std::map<std::string, std::string> m_saved;
};

std::vector<std::string> Labels(MainWindow* window)
{
    std::vector<std::string> labels;
    for (int slot = 0; slot < 9; ++slot)
        labels.push_back(window->m_buttons[slot]->GetLabel().utf8_string());
    return labels;
}

// The demo buttons' texts and programs, top to bottom.
std::vector<std::pair<std::string, std::string>> Demos(MainWindow* window)
{
    std::vector<std::pair<std::string, std::string>> demos;
    for (int slot = 9; slot < window->m_buttonCount; ++slot)
    {
        auto* button = dynamic_cast<AppButton*>(window->m_buttons[slot]);
        demos.emplace_back(button->GetLabelText().utf8_string(), button->m_command);
        if (slot > 9)
        {
            EXPECT_GT(button->GetPosition().y, window->m_buttons[slot - 1]->GetPosition().y);
        }
    }
    return demos;
}

const char* const threeLanguages = "[Labels]\n"
                                   "Overview = Read me\n"
                                   "UsersManual = Manual\n"
                                   "Exit = Quit\n"
                                   "[Labels.de]\n"
                                   "Overview = Lies mich\n"
                                   "Exit = Beenden\n"
                                   "[Labels.fr]\n"
                                   "Overview = Lisez-moi\n"
                                   "UsersManual = Manuel\n"
                                   "Exit = Quitter\n";
} // namespace

// Each label comes from the user's language variant, else the plain section, else the built-in text,
// key by key; the variables are read whether or not the locale is installed here.
TEST(AuthorFileTest, LabelsFollowTheUsersLanguageKeyByKey)
{
    const std::vector<std::string> german = {"Lies mich", "Manual", "Lumenweft Brochure",
                                             "Lumenweft Technology Description", "Check Your System Configuration",
                                             "Report Your Experience", "Go To Quillmark Web Site",
                                             "Buy full-featured Starglass Mars", "Beenden"};
    std::vector<std::string> french = german, plain = german;
    french[0] = "Lisez-moi", french[1] = "Manuel", french[8] = "Quitter";
    plain[0] = "Read me", plain[8] = "Quit";
    const struct
    {
        std::map<std::string, std::string> environment;
        std::vector<std::string> labels;
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, german},
        {{{"LANG", "de_AT.UTF-8"}}, german},
        {{{"LANG", "fr_CA.UTF-8"}}, french},
        {{{"LANG", "ja_JP.UTF-8"}}, plain},
        {{{"LANG", "C.UTF-8"}}, plain},
        {{}, plain},
        {{{"LANG", "de_DE@euro"}}, german},
        // LC_ALL before LC_MESSAGES before LANG; an empty one counts as unset.
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, french},
        {{{"LC_MESSAGES", "de_CH.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, german},
        {{{"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}}, german},
    };
    for (const auto& c : cases)
    {
        std::string trace;
        for (const auto& variable : c.environment)
            trace += variable.first + "=" + variable.second + " ";
        SCOPED_TRACE(trace);
        ScratchCd cd;
        ScratchCd::Write("launcher.ini", threeLanguages);
        Language language(c.environment);
        OpenMainWindow window;
        EXPECT_EQ(Labels(window.window), c.labels);
    }
}

// A country's own section comes before its language's; an empty label hides its button, and every other
// button stays exactly where it is without the file.
TEST(AuthorFileTest, CountrySectionFirstAndAnEmptyLabelHidesOnlyItsButton)
{
    std::vector<wxRect> places;
    {
        ScratchCd cd;
        OpenMainWindow window;
        for (int slot = 0; slot < 9; ++slot)
            places.push_back(window->m_buttons[slot]->GetRect());
    }
    ScratchCd cd;
    {
        ScratchCd::Write("launcher.ini", "[Labels.pt]\nBrochure = Folheto\nExit = Sair\n"
                                         "[Labels.pt_BR]\nExit = Sair agora\n[Labels]\nBrochure =\n");
        Language language(std::map<std::string, std::string>{{"LANG", "pt_BR.UTF-8"}});
        OpenMainWindow window;
        std::vector<std::string> expected = builtIn;
        expected[2] = "Folheto", expected[8] = "Sair agora";
        EXPECT_EQ(Labels(window.window), expected);
    }
    ScratchCd::Write("launcher.ini", "[Labels]\nBrochure =\n");
    OpenMainWindow hiding;
    EXPECT_EQ(hiding->m_buttonCount, 9);
    for (int slot = 0; slot < 9; ++slot)
    {
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_EQ(hiding->m_buttons[slot]->GetId(), 1002 + slot);
        EXPECT_EQ(hiding->m_buttons[slot]->IsShown(), slot != 2);
        if (slot != 2)
        {
            EXPECT_EQ(hiding->m_buttons[slot]->GetRect(), places[slot]);
        }
    }
}

// The file's documents and addresses reach the opener unchanged, one argument each, whatever characters
// they hold; the read-me window reads the file's read-me.
TEST(AuthorFileTest, DocumentsAndAddressesFromTheFileReachTheOpener)
{
    ScratchCd cd;
    mkdir((cd.doc + "/de").c_str(), 0755);
    const std::string manual = "../doc/de/Benutzer Handbuch 'v2' $(x) & \"neu\".pdf";
    const std::string readMe = "../doc/de/Lies mich.txt";
    ScratchCd::Write(manual, "%PDF");
    ScratchCd::Write("../doc/de/Broschüre.pdf", "%PDF");
    ScratchCd::Write(readMe, "Willkommen\n");
    ScratchCd::Write("launcher.ini", "[Documents.de]\nOverview = " + readMe + "\nUsersManual = " + manual +
                                         "\nBrochure = ../doc/de/Broschüre.pdf\n"
                                         "[Addresses]\nWebSite = https://www.example.org/über?x=1&y='2'\n"
                                         "Buy = HTTP://shop.example.org/kaufen?id=7&lang=de;x=$HOME\n");
    Language language(std::map<std::string, std::string>{{"LANG", "de_DE.UTF-8"}});
    OpenMainWindow window;
    const struct
    {
        int id;
        std::string record;
    } cases[] = {
        {1003, "[" + manual + "]\n"},
        {1004, "[../doc/de/Broschüre.pdf]\n"},
        {1005, "[../doc/lmwTechnologyDescription.pdf]\n"},
        {1008, "[https://www.example.org/über?x=1&y='2']\n"},
        {1009, "[HTTP://shop.example.org/kaufen?id=7&lang=de;x=$HOME]\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("id " + std::to_string(c.id));
        unlink(cd.openerLog.c_str());
        SendCommand(window.window, c.id);
        EXPECT_EQ(ScratchCd::Read(cd.openerLog), c.record);
    }
    SendCommand(window.window, 1002);
    ASSERT_NE(window->m_textWindow, nullptr);
    EXPECT_EQ(window->m_textWindow->m_text->GetValue(), "Willkommen\n");
}

// A file with problems: every readable setting is used, the rest keeps its built-in value, and each
// problem is one line on the standard error stream; a file over 64 KiB is not read at all.
TEST(AuthorFileTest, BrokenFileCostsOnlyWhatItBreaks)
{
    const struct
    {
        std::string file;
        std::vector<std::string> labels;
        std::string errors;
    } cases[] = {
        {"[Labels]\nOverview = Start\nthis is no setting\nColour = red\n[Labels\nExit = Bye\n[Labels]\n"
         "UsersManual = \xff\xfe\nBrochure = Folder\n[Documents]\nUsersManual = ../doc/none.pdf\n"
         "[Addresses]\nWebSite = ftp://files.example.org\n",
         {"Start", builtIn[1], "Folder", builtIn[3], builtIn[4], builtIn[5], builtIn[6], builtIn[7], builtIn[8]},
         "launcher.ini:3: not a setting (name = value) or a [section]\n"
         "launcher.ini:4: unknown key Colour in [Labels]\n"
         "launcher.ini:5: not a setting (name = value) or a [section]\n"
         "launcher.ini:8: not UTF-8 text\n"
         "launcher.ini:11: no such document: ../doc/none.pdf\n"
         "launcher.ini:13: not an http or https address: ftp://files.example.org\n"},
        {"[Labels]\nExit = Bye\n" + std::string(65 * 1024, '#'), builtIn,
         "launcher.ini: larger than 64 KiB, not read\n"},
    };
    for (const auto& c : cases)
    {
        ScratchCd cd;
        ScratchCd::Write("launcher.ini", c.file);
        testing::internal::CaptureStderr();
        OpenMainWindow window;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.errors);
        EXPECT_EQ(Labels(window.window), c.labels);
        unlink(cd.openerLog.c_str());
        SendCommand(window.window, 1003);
        SendCommand(window.window, 1008);
        EXPECT_EQ(ScratchCd::Read(cd.openerLog),
                  "[../doc/sgMarsUsersManual.pdf]\n[" + std::string(SG_EXPECTED_SITE) + "]\n");
    }
}

// Hebrew, Arabic and Japanese labels: the toolkit holds the exact text, every character has a glyph, the
// right-to-left ones run right to left inside their buttons, and the window stays left to right.
TEST(AuthorFileTest, RightToLeftAndWideScriptsShowInTheirButtons)
{
    ScratchCd cd;
    const std::string hebrew = "\xd7\xa1\xd7\xA7\xd7\x99\xd7\xa8\xd7\x94 \xd7\x9b\xd7\x9c\xd7\x9c\xd7\x99\xd7\xaa";
    const std::string arabic = "\xd8\xae\xd8\xb1\xd9\x88\xd8\xac";
    const std::string japanese = "\xe3\x83\xa6\xe3\x83\xbc\xe3\x82\xb6\xe3\x83\xbc\xe3\x83\x9e\xe3\x83\x8b\xe3\x83"
                                 "\xa5\xe3\x82\xa2\xe3\x83\xab";
    ScratchCd::Write("launcher.ini", "[Labels]\nOverview = " + hebrew + "\nUsersManual = " + japanese +
                                         "\nExit = " + arabic + "\n");
    OpenMainWindow window;
    EXPECT_EQ(window->GetLayoutDirection(), wxLayout_LeftToRight);
    const struct
    {
        int slot;
        std::string text;
        PangoDirection direction;
    } cases[] = {{0, hebrew, PANGO_DIRECTION_RTL}, {1, japanese, PANGO_DIRECTION_LTR}, {8, arabic, PANGO_DIRECTION_RTL}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        wxButton* button = window->m_buttons[c.slot];
        EXPECT_EQ(button->GetLayoutDirection(), wxLayout_LeftToRight);
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(button->GetHandle()));
        // The toolkit may wrap the label in a box of its own.
        if (GTK_IS_CONTAINER(child) && !GTK_IS_LABEL(child))
        {
            GList* children = gtk_container_get_children(GTK_CONTAINER(child));
            for (GList* item = children; item; item = item->next)
                if (GTK_IS_LABEL(item->data))
                    child = GTK_WIDGET(item->data);
            g_list_free(children);
        }
        ASSERT_TRUE(GTK_IS_LABEL(child));
        EXPECT_EQ(std::string(gtk_label_get_text(GTK_LABEL(child))), c.text);
        PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(child));
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0);
        EXPECT_EQ(pango_layout_get_direction(layout, 0), c.direction);
        // Wide characters widen the button to their text; nothing is cut off.
        int width = 0;
        pango_layout_get_pixel_size(layout, &width, nullptr);
        EXPECT_GE(button->GetSize().x, width);
    }
}

// [Demos] names the demo buttons key by key in the user's language, puts those it names first in its
// own order whatever order the folder lists them in, and takes away a demo whose label is empty; each
// labelled button still starts its own program.
TEST(AuthorFileTest, DemoButtonsNamedOrderedAndHiddenByTheFile)
{
    const std::string plain = "[Demos]\n"
                              "demo_valles.exe = Valles Marineris Flyover\n"
                              "demo_secret =\n"
                              "demo_moons = Moons & Phobos\n"
                              "demo_mars = Mars\n";
    const std::string reversed = "[Demos]\n"
                                 "demo_mars = Mars\n"
                                 "demo_moons = Moons & Phobos\n"
                                 "demo_secret =\n"
                                 "demo_valles.exe = Valles Marineris Flyover\n";
    const std::string german = "[Demos.de]\n"
                               "demo_mars = Mars-Rundflug\n"
                               "demo_valles.exe = Flug \xc3\xbc"
                               "ber Valles Marineris\n";
    const struct
    {
        std::string language, file;
        std::vector<std::pair<std::string, std::string>> named;
    } cases[] = {
        {"de_DE.UTF-8", plain + german,
         {{"Flug \xc3\xbc"
           "ber Valles Marineris",
           "./demo_valles.exe"},
          {"Moons & Phobos", "./demo_moons"},
          {"Mars-Rundflug", "./demo_mars"}}},
        {"fr_FR.UTF-8", plain + german,
         {{"Valles Marineris Flyover", "./demo_valles.exe"}, {"Moons & Phobos", "./demo_moons"}, {"Mars", "./demo_mars"}}},
        {"fr_FR.UTF-8", reversed + german,
         {{"Mars", "./demo_mars"}, {"Moons & Phobos", "./demo_moons"}, {"Valles Marineris Flyover", "./demo_valles.exe"}}},
        // The order is where the file first names each demo, in any language's section.
        {"fr_FR.UTF-8", german + reversed,
         {{"Mars", "./demo_mars"}, {"Valles Marineris Flyover", "./demo_valles.exe"}, {"Moons & Phobos", "./demo_moons"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language + "\n" + c.file);
        ScratchCd cd;
        const std::string log = cd.root + "/demo.log";
        setenv("SG_DEMO_LOG", log.c_str(), 1);
        for (const char* name : {"demo_notes", "demo_mars", "demo_secret", "demo_valles.exe", "demo_moons", "demo_zulu"})
            ScratchCd::Write(name, "#!/bin/sh\nprintf '%s\\n' '" + std::string(name) + "' >> \"$SG_DEMO_LOG\"\n", 0755);
        ScratchCd::Write("launcher.ini", c.file);
        // The ones the file leaves out follow in the folder's own order, with their built-in labels.
        std::vector<std::pair<std::string, std::string>> expected = c.named;
        for (const auto& entry : std::filesystem::directory_iterator("."))
        {
            const std::string name = entry.path().filename().string();
            if (name == "demo_notes" || name == "demo_zulu")
                expected.emplace_back(std::string(8, ' ') + (name == "demo_notes" ? "Notes" : "Zulu") + " Demo" +
                                          std::string(8, ' '),
                                      "./" + name);
        }
        Language language(std::map<std::string, std::string>{{"LANG", c.language}});
        testing::internal::CaptureStderr();
        OpenMainWindow window;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_EQ(Demos(window.window), expected);
        for (int slot = 9; slot < window->m_buttonCount; ++slot)
        {
            auto* button = dynamic_cast<AppButton*>(window->m_buttons[slot]);
            unlink(log.c_str());
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
            EXPECT_EQ("./" + ScratchCd::Read(log), button->m_command + "\n");
        }
    }
}

// Keys that name no demo beside the launcher are problems on their lines and change nothing; a file
// without [Demos] leaves the buttons as they are without a file.
TEST(AuthorFileTest, DemoKeysMustNameDemoFiles)
{
    ScratchCd cd;
    ScratchCd::Write("demo_mars", "#!/bin/sh\n", 0755);
    mkdir("demo_folder", 0755);
    ScratchCd::Write("readme.txt", "text");
    ScratchCd::Write("launcher.ini", "[Demos]\ndemo_mars.exe = Mars for Windows\ndemo_folder = A folder\n"
                                     "readme.txt = Read me\n\n[Demos.de]\nDemo_Mars = Mars\n");
    testing::internal::CaptureStderr();
    OpenMainWindow window;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "launcher.ini:2: no such demo beside the launcher: demo_mars.exe\n"
              "launcher.ini:3: no such demo beside the launcher: demo_folder\n"
              "launcher.ini:4: no such demo beside the launcher: readme.txt\n"
              "launcher.ini:7: no such demo beside the launcher: Demo_Mars\n");
    EXPECT_EQ(Demos(window.window), (std::vector<std::pair<std::string, std::string>>{
                                        {"        Mars Demo        ", "./demo_mars"}}));
}
