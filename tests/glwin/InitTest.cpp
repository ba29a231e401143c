// glutInit with real argument vectors, each call in a fresh process against a real X server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glwin/glwin.h>

#include "ChildProcess.h"
#include "LayerState.h"
#include "MainLoop.h"

using glwin::Layer;

namespace {

// A caller's vector: count texts and the null entry, in writable storage.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> texts) : texts_(std::move(texts))
    {
        for (std::string& text : texts_) pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
        count = static_cast<int>(texts_.size());
    }
    char** argv() { return pointers_.data(); }
    // "count: a b c" plus a mark when the entry after the last is not null.
    std::string Describe()
    {
        std::string text = std::to_string(count) + ":";
        for (int i = 0; i < count; ++i) text += std::string(" ") + pointers_[static_cast<std::size_t>(i)];
        if (pointers_[static_cast<std::size_t>(count)] != nullptr) text += " <not terminated>";
        return text;
    }
    int count = 0;

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

void NoteSettings()
{
    const glwin::LayerState& layer = Layer();
    Note("iconic %d gldebug %d size %d x %d placement (%d, %d)", layer.iconicStart, layer.glDebug,
         layer.initialWidth, layer.initialHeight, layer.placementX, layer.placementY);
}

TEST(GlutInit, RemovesOptionsBeforeTheFirstOtherArgument)
{
    const struct {
        std::vector<std::string> in;
        const char* notes;
        const char* err;
    } cases[] = {
        {{"prog", "-iconic", "-gldebug", "scene"},
         "2: prog scene\niconic 1 gldebug 1 size 300 x 300 placement (0, 0)\nwindow 1\n",
         ""},
        {{"prog", "scene", "-iconic"},
         "3: prog scene -iconic\niconic 0 gldebug 0 size 300 x 300 placement (0, 0)\nwindow 1\n",
         ""},
        {{"/usr/local/bin/prog", "-sync", "-display", ":99", "-direct", "x", "-sync"},
         "3: /usr/local/bin/prog x -sync\niconic 0 gldebug 0 size 300 x 300 placement (0, 0)\nwindow 1\n",
         "GLUT: Warning in prog: -sync option not supported by Win32 GLUT.\n"
         "GLUT: Warning in prog: -display option not supported by Win32 GLUT.\n"
         "GLUT: Warning in prog: -direct option not supported by Win32 GLUT.\n"},
        {{"C:\\demos\\prog.exe", "-indirect"},
         "1: C:\\demos\\prog.exe\niconic 0 gldebug 0 size 300 x 300 placement (0, 0)\nwindow 1\n",
         "GLUT: Warning in C:\\demos\\prog.exe: -indirect option not supported by Win32 GLUT.\n"},
        {{"prog", "-geometry", "640x480+10+20"},
         "1: prog\niconic 0 gldebug 0 size 640 x 480 placement (10, 20)\nwindow 1\n",
         ""},
        {{"prog", "-geometry", "1x1+1+1", "-geometry", "200x100-0-0", "file"},  // the last one wins
         "2: prog file\niconic 0 gldebug 0 size 200 x 100 placement (1080, 924)\nwindow 1\n",
         ""},
        {{"prog", "-geometry", "300x"},
         "1: prog\niconic 0 gldebug 0 size 300 x 300 placement (0, 0)\nwindow 1\n",
         ""},
        {{"prog", "-geometry", "=+5+5"},
         "1: prog\niconic 0 gldebug 0 size 300 x 300 placement (5, 5)\nwindow 1\n",
         ""},
        {{"prog", "-geometry", "-display"},  // an option's value is taken as it stands
         "1: prog\niconic 0 gldebug 0 size 300 x 300 placement (0, 0)\nwindow 1\n",
         ""},
        {{"prog", ""},
         "2: prog \niconic 0 gldebug 0 size 300 x 300 placement (0, 0)\nwindow 1\n",
         ""},
    };
    for (const auto& c : cases) {
        ChildResult result = RunChild([&c] {
            Arguments args(c.in);
            glutInit(&args.count, args.argv());
            Note("%s", args.Describe().c_str());
            NoteSettings();
            Note("window %d", glutGetWindow());
        });
        EXPECT_TRUE(result.exited) << c.in[1];
        EXPECT_EQ(result.status, 0) << c.in[1];
        EXPECT_EQ(result.notes, c.notes) << c.in[1];
        EXPECT_EQ(result.err, c.err) << c.in[1];
    }
}

TEST(GlutInit, ASecondCallOnlyWarns)
{
    ChildResult result = RunChild([] {
        Arguments first({"/bin/prog", "-iconic"});
        glutInit(&first.count, first.argv());
        glutInitWindowSize(10, 10);
        Arguments second({"other", "-gldebug", "-geometry", "5x5"});
        __glutInitWithExit(&second.count, second.argv(), NotingExit);
        Note("%s", second.Describe().c_str());
        NoteSettings();
        Note("exit function replaced %d", Layer().exitCallback == NotingExit);
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes,
              "4: other -gldebug -geometry 5x5\n"
              "iconic 1 gldebug 0 size 10 x 10 placement (0, 0)\n"
              "exit function replaced 1\n");
    EXPECT_EQ(result.err, "GLUT: Warning in prog: glutInit being called a second time.\n");

    // After a window creation opened the connection, glutInit is a second call too.
    result = RunChild([] {
        glutCreateWindow("w");
        Arguments args({"prog", "-iconic"});
        glutInit(&args.count, args.argv());
        Note("%s", args.Describe().c_str());
    });
    EXPECT_EQ(result.notes, "2: prog -iconic\n");
    EXPECT_EQ(result.err, "GLUT: Warning in (unamed): glutInit being called a second time.\n");
}

TEST(GlutInit, FatalOptionsCallTheExitFunctionAndEndWithStatusOne)
{
    const struct {
        std::vector<std::string> in;
        const char* err;
    } cases[] = {
        {{"/opt/sg/prog", "-display"},
         "GLUT: Warning in prog: -display option not supported by Win32 GLUT.\n"
         "GLUT: Fatal Error in prog: follow -display option with X display name.\n"},
        {{"prog", "-iconic", "-geometry"}, "GLUT: Fatal Error in prog: follow -geometry option with geometry parameter.\n"},
        {{"prog", "-direct", "-indirect"},
         "GLUT: Warning in prog: -direct option not supported by Win32 GLUT.\n"
         "GLUT: Warning in prog: -indirect option not supported by Win32 GLUT.\n"
         "GLUT: Fatal Error in prog: cannot force both direct and indirect rendering.\n"},
        {{"dir/prog", "-indirect", "-sync", "-direct"},
         "GLUT: Warning in prog: -indirect option not supported by Win32 GLUT.\n"
         "GLUT: Warning in prog: -sync option not supported by Win32 GLUT.\n"
         "GLUT: Warning in prog: -direct option not supported by Win32 GLUT.\n"
         "GLUT: Fatal Error in prog: cannot force both direct and indirect rendering.\n"},
    };
    for (const auto& c : cases) {
        ChildResult result = RunChild([&c] {
            Arguments args(c.in);
            __glutInitWithExit(&args.count, args.argv(), NotingExit);
            Note("returned");
        });
        EXPECT_TRUE(result.exited) << c.err;
        EXPECT_EQ(result.status, 1) << c.err;
        EXPECT_EQ(result.notes, "exit(1)\n") << c.err;
        EXPECT_EQ(result.err, c.err);
    }
}

TEST(GlutInit, ProgramNameStaysValidWhenTheCallerChangesItsVector)
{
    ChildResult result = RunChild([] {
        std::string name = "/x/prog";
        char* argv[] = {name.data(), nullptr};
        int argc = 1;
        glutInit(&argc, argv);
        name.assign("/y/changed");
        glutSetWindow(0);
    });
    EXPECT_EQ(result.err, "GLUT: Warning in prog: glutSetWindow attempted on bogus window.\n");
}

TEST(GlutInit, GlDebugReportsErrorsOfEachWindowMadeCurrent)
{
    ChildResult result = RunChild([] {
        Arguments args({"/d/prog", "-gldebug"});
        glutInit(&args.count, args.argv());
        glutCreateWindow("w");
        glEnable(0x7FFF);  // GL_INVALID_ENUM
        Note("debug work queued %d", (Layer().currentWindow->pendingWork & glwin::DebugWork) != 0);
        glwin::LayerWindow* chain = Layer().workList;
        Layer().workList = nullptr;
        glwin::ProcessWorkList(chain);
        Note("debug work left %d", (Layer().currentWindow->pendingWork & glwin::DebugWork) != 0);
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes, "debug work queued 1\ndebug work left 0\n");
    EXPECT_EQ(result.err, "GLUT: Warning in prog: GL error: 1280\n");
}

TEST(GlutReportErrors, PrintsEachPendingError)
{
    ChildResult result = RunChild([] {
        glutCreateWindow("w");
        glutReportErrors();
        Note("none pending");
        glEnable(0x7FFF);  // GL_INVALID_ENUM
        glutReportErrors();
        glutReportErrors();
        Note("reported");
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes, "none pending\nreported\n");
    EXPECT_EQ(result.err, "GLUT: Warning in (unamed): GL error: 1280\n");
}

}  // namespace
