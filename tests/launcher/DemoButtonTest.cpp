#include "AppButton.h"
#include "OpenMainWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
AppButton* ButtonFor(MainWindow* window, const std::string& command)
{
    for (int slot = 9; slot < window->m_buttonCount; ++slot)
    {
        auto* button = dynamic_cast<AppButton*>(window->m_buttons[slot]);
        if (button && button->m_command == command)
            return button;
    }
    return nullptr;
}

void Click(wxButton* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// A demonstration program that appends its own tag to the log and ends with the given status.
std::string Recorder(const std::string& tag, int status = 0)
{
    return "#!/bin/sh\nprintf '%s\\n' '" + tag + "' >> \"$SG_DEMO_LOG\"\nexit " + std::to_string(status) + "\n";
}
} // namespace

TEST(DemoButtonTest, ClickRunsTheProgramAndNeverReachesTheCommandHandler)
{
    ScratchCd cd;
    const std::string log = cd.root + "/demo.log";
    setenv("SG_DEMO_LOG", log.c_str(), 1);
    ScratchCd::Write("demo_mars", Recorder("mars", 0), 0755);
    ScratchCd::Write("demo_moon", Recorder("moon", 7), 0755);
    OpenMainWindow window;
    int bubbled = 0;
    window->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        ++bubbled;
        event.Skip();
    });

    Click(ButtonFor(window.window, "./demo_moon"));
    Click(ButtonFor(window.window, "./demo_mars"));
    EXPECT_EQ(ScratchCd::Read(log), "moon\nmars\n");
    EXPECT_TRUE(XWindowState::IsMapped(window.window));
    EXPECT_EQ(bubbled, 0);
    EXPECT_EQ(ScratchCd::Read(cd.openerLog), "");
    // The probe does see a fixed button's click, so the zero above means something.
    Click(window->m_buttons[8 - 7]);
    EXPECT_EQ(bubbled, 1);
}

TEST(DemoButtonTest, FileThatCannotRunBringsTheWindowBack)
{
    ScratchCd cd;
    ScratchCd::Write("demo_notes.txt", "just notes\n", 0644);
    ScratchCd::Write("demo_broken", "#!/nonexistent/interpreter\n", 0755);
    OpenMainWindow window;
    ASSERT_EQ(window->m_buttonCount, 11);
    for (const char* command : {"./demo_notes.txt", "./demo_broken"})
    {
        SCOPED_TRACE(command);
        Click(ButtonFor(window.window, command));
        EXPECT_TRUE(XWindowState::IsMapped(window.window));
    }
}

// Names that a shell would take apart: each button starts exactly its own file, and nothing else runs.
TEST(DemoButtonTest, HostileNamesStartExactlyTheirOwnFile)
{
    ScratchCd cd;
    const std::string log = cd.root + "/demo.log";
    setenv("SG_DEMO_LOG", log.c_str(), 1);
    const std::vector<std::string> names = {
        "demo_with space.exe",
        "demo_it's.exe",
        "demo_say \"hi\".exe",
        "demo_$(touch PWNED-subst)",
        "demo_`touch PWNED-backquote`",
        "demo_a;touch PWNED-semicolon",
        "demo_new\nline",
        std::string("demo_\xff\xfe\x80latin\xe9"),
        "demo_*",
        "demo_ -rf",
    };
    for (std::size_t i = 0; i < names.size(); ++i)
        ScratchCd::Write(names[i], Recorder("tag" + std::to_string(i)), 0755);
    OpenMainWindow window;
    ASSERT_EQ(window->m_buttonCount, 9 + static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE(i);
        AppButton* button = ButtonFor(window.window, "./" + names[i]);
        ASSERT_NE(button, nullptr);
        unlink(log.c_str());
        Click(button);
        EXPECT_EQ(ScratchCd::Read(log), "tag" + std::to_string(i) + "\n");
    }
    for (const std::string& folder : {cd.program, cd.root})
        for (const char* canary : {"/PWNED-subst", "/PWNED-backquote", "/PWNED-semicolon"})
            EXPECT_NE(access((folder + canary).c_str(), F_OK), 0) << folder << canary;
}
