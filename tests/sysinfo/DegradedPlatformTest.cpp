/*
 * Takes readings from the real platform while parts of it are absent, stuck or refused, and checks
 * that they fall back to defined defaults. The display tests point DISPLAY at missing or frozen
 * servers, or compare a live one with xset; audio is compared with /proc/asound/pcm. The network
 * tests restrict their own process, which would spoil later tests, so they run in a child. It
 * sends its readings back as lines of text, and its exit code tells whether the restriction could
 * be set up.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <sstream>

#include <X11/Xlib.h>

#include "KeyboardInfo.h"
#include "LocaleInfo.h"
#include "MouseInfo.h"
#include "MultimediaInfo.h"
#include "SocketInfo.h"
#include "ToolOutput.h"

namespace {

TEST(NoDisplay, KeyboardZeroAndMouseAbsent)
{
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // deduce to const char*. The null entry is the run with DISPLAY unset.
    for (const char* display : {static_cast<const char*>(nullptr), ":187", "no-such-host.invalid:0", ""}) {
        const ScopedEnv env("DISPLAY", display);
        const KeyboardInfo keyboard(SysInfoSources::Platform());
        const MouseInfo mouse(SysInfoSources::Platform());
        SCOPED_TRACE(display ? display : "(unset)");
        EXPECT_EQ(0, keyboard.GetRepeatSpeed());
        EXPECT_EQ(0, keyboard.GetRepeatDelay());
        EXPECT_FALSE(mouse.IsMousePresent());
        EXPECT_FALSE(mouse.AreButtonsSwapped());
        EXPECT_EQ(0, mouse.GetFirstThreshold());
        EXPECT_EQ(0, mouse.GetAcceleration());
    }
}

// An X server that takes connections and answers nothing (stopped with SIGSTOP): the readings
// fall back to no display within the query's bound, a second reading does not wait again, and
// once the server answers the readings come back.
TEST(StalledDisplay, ReadingsAtTheirDefaultsInTimeAndBackOnceTheServerAnswers)
{
    int numberPipe[2];
    ASSERT_EQ(0, pipe(numberPipe));
    const pid_t server = fork();
    ASSERT_GE(server, 0);
    // The child becomes Xvfb, which picks a free display number and writes it with a newline to
    // the inherited pipe end. _exit is reached only if exec fails, and skips the test program's
    // exit handlers.
    if (server == 0) {
        close(numberPipe[0]);
        const std::string fd = std::to_string(numberPipe[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its copy of the write end, or the read loop below would never see end
    // of file when Xvfb fails to start.
    close(numberPipe[1]);
    std::string number;
    char c = 0;
    while (read(numberPipe[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(numberPipe[0]);
    // SIGCONT comes first because a stopped process does not act on SIGTERM until it is continued;
    // without it waitpid would block.
    const auto endServer = [server] {
        kill(server, SIGCONT);
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    };
    if (number.empty()) {
        endServer();
        GTEST_SKIP() << "Xvfb did not start";
    }
    const ScopedEnv env("DISPLAY", (":" + number).c_str());
    // The kernel still queues connections on the listening socket while the server is stopped, so
    // clients connect and then wait for a reply.
    ASSERT_EQ(0, kill(server, SIGSTOP));

    using Clock = std::chrono::steady_clock;
    for (const char* round : {"first", "second"}) {
        SCOPED_TRACE(round);
        const Clock::time_point start = Clock::now();
        const KeyboardInfo keyboard(SysInfoSources::Platform());
        const MouseInfo mouse(SysInfoSources::Platform());
        const long long waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_EQ(0, keyboard.GetRepeatSpeed());
        EXPECT_EQ(0, keyboard.GetRepeatDelay());
        EXPECT_FALSE(mouse.IsMousePresent());
        EXPECT_EQ(0, mouse.GetAcceleration());
        // Within one query's bound the first time; the second finds the display still stuck and
        // does not wait for it again (a wait would take the whole deadline).
        EXPECT_LT(waited, std::string(round) == "first" ? 2000 : 400) << "milliseconds";
    }

    ASSERT_EQ(0, kill(server, SIGCONT));
    bool present = false;
    // Recovery has no fixed moment, so a new MouseInfo is made about every 10 ms until one finds
    // the pointer, with no new attempt after 20 seconds.
    for (const Clock::time_point end = Clock::now() + std::chrono::seconds(20); !present && Clock::now() < end;) {
        present = MouseInfo(SysInfoSources::Platform()).IsMousePresent();
        if (!present)
            usleep(10000);
    }
    endServer();
    EXPECT_TRUE(present) << "the readings did not come back once the server answered";
}

// xset sets the pointer and reports what the probes read through their own connection; the
// acceleration is the nearest whole factor (xset m 7/2 reads 4). One test: the cases change the
// display's settings one after the other.
TEST(WithDisplay, SettingsMatchXset)
{
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        GTEST_SKIP() << "no DISPLAY";
    // A client held open for the test, as on any desktop: an X server left without clients
    // resets itself, and a connection made during the reset fails.
    Display* holder = XOpenDisplay(nullptr);
    if (!holder)
        GTEST_SKIP() << "cannot open the display";
    const std::unique_ptr<Display, int (*)(Display*)> held(holder, XCloseDisplay);
    int savedNumerator = 0, savedDenominator = 0, savedThreshold = 0;
    XGetPointerControl(holder, &savedNumerator, &savedDenominator, &savedThreshold);
    // Halves round up: 3/2 is 1.5 and reads 2, and 1/2 reads 1, while 10/3 reads 3 and 1/3 falls
    // to 0.
    const struct {
        const char* ratio;
        const char* threshold;
        int acceleration;
    } cases[] = {{"7/2", "3", 4}, {"3/2", "4", 2}, {"1/2", "5", 1}, {"10/3", "6", 3},
                 {"1/1", "2", 1}, {"2/1", "4", 2}, {"1/3", "7", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        ASSERT_TRUE(RunTool({"xset", "m", c.ratio, c.threshold}));
        const std::string query = ToolOutput({"xset", "q"});
        ASSERT_FALSE(query.empty()) << "xset cannot reach the display";
        const KeyboardInfo keyboard(SysInfoSources::Platform());
        const MouseInfo mouse(SysInfoSources::Platform());
        EXPECT_TRUE(mouse.IsMousePresent());
        int delay = 0, rate = 0, numerator = 0, denominator = 0, threshold = 0;
        // sscanf matches from the start of its input, so the scan begins at the label found; a
        // space in the format accepts any run of blanks between xset's columns.
        const size_t repeat = query.find("auto repeat delay:");
        ASSERT_NE(std::string::npos, repeat) << query;
        ASSERT_EQ(2, std::sscanf(query.c_str() + repeat, "auto repeat delay: %d repeat rate: %d", &delay, &rate));
        const size_t pointer = query.find("acceleration:");
        ASSERT_NE(std::string::npos, pointer) << query;
        ASSERT_EQ(3, std::sscanf(query.c_str() + pointer, "acceleration: %d/%d threshold: %d", &numerator,
                                 &denominator, &threshold));
        EXPECT_EQ(delay, keyboard.GetRepeatDelay());
        ASSERT_GT(rate, 0);
        // xset gives repeats per second and GetRepeatSpeed the milliseconds between them: a rate
        // of 25 is 40 ms. The tolerance of 1 allows for rounding.
        EXPECT_NEAR(1000.0 / rate, keyboard.GetRepeatSpeed(), 1.0);
        EXPECT_EQ(std::atoi(c.threshold), threshold);
        EXPECT_EQ(threshold, mouse.GetFirstThreshold());
        EXPECT_EQ(c.acceleration, mouse.GetAcceleration());
    }
    XChangePointerControl(holder, True, True, savedNumerator, savedDenominator, savedThreshold);
    XSync(holder, False);
}

// /proc/asound/pcm lists every device with its playback and capture streams.
TEST(Audio, PlaybackDevicesMatchProcAsound)
{
    std::ifstream pcm("/proc/asound/pcm");
    std::string line;
    int playback = 0;
    std::string firstName;
    while (std::getline(pcm, line)) {
        if (line.find("playback") == std::string::npos)
            continue;
        if (playback++ == 0) {
            // The name lies between the first two " : " separators: "00-00: A : B : playback 1"
            // gives "B". The colon after the device numbers has no space before it, so it does not
            // count.
            const size_t first = line.find(" : ");
            const size_t second = line.find(" : ", first + 3);
            firstName = line.substr(first + 3, second - first - 3);
        }
    }
    const MultimediaInfo audio(SysInfoSources::Platform());
    EXPECT_EQ(playback > 0, audio.HasWaveOutput());
    EXPECT_FALSE(audio.HasPitchControl());
    if (playback == 0) {
        // No sound card: the defaults.
        EXPECT_FALSE(audio.HasVolumeControl());
        EXPECT_EQ("", audio.GetManufacturer());
        EXPECT_EQ("", audio.GetProductName());
    } else {
        EXPECT_EQ(firstName.substr(0, 31), audio.GetProductName());
        EXPECT_FALSE(audio.GetManufacturer().empty());
    }
}

// A locale the environment names but the system lacks: the C locale stands in.
TEST(MissingLocale, TheCLocaleStandsIn)
{
    // LC_ALL overrides the other locale variables, so this name decides whatever else the
    // environment sets.
    const ScopedEnv all("LC_ALL", "xx_YY.NO-SUCH-CHARSET");
    const LocaleInfo locale(SysInfoSources::Platform());
    EXPECT_EQ(20127, locale.GetAnsiCodePage());
    EXPECT_EQ("%H:%M:%S", locale.GetTimeFormatPattern());
    EXPECT_EQ("24-hour format", locale.GetHourFormat());
    EXPECT_EQ("Gregorian - Localized", locale.GetCalendarType());
    EXPECT_EQ("", locale.GetCurrencySymbol());
}

// Writes nine values, one per line, in an order the tests below rely on by index: 6 is the
// address, 7 the host name and 8 the user name. It runs in the child, where a failed write exits
// with code 2 and so fails the parent's check for 0.
void WriteSocketTexts(int fd)
{
    const SocketInfo s(2, 0, SysInfoSources::Platform());
    std::ostringstream out;
    out << s.GetVersion() << "\n" << s.GetHighestVersion() << "\n" << s.GetDescription() << "\n"
        << s.GetSystemStatus() << "\n" << s.GetMaxSockets() << "\n" << s.GetMaxUdpDatagram() << "\n"
        << s.GetIPAddress() << "\n" << s.GetHostName() << "\n" << s.GetUserName() << "\n";
    const std::string text = out.str();
    if (write(fd, text.data(), text.size()) < 0)
        _exit(2);
}

// Keeps empty lines, also at the end, so nine values make nine entries even when the last three
// are empty; the final newline adds no extra one.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

TEST(NoNetwork, EmptyNetworkNamespace)
{
    int code = 0;
    const std::string output = InChild(
        [](int fd) {
            // Moves only the calling process into a new network namespace, which starts with no
            // configured interface. This usually takes privileges, so a refusal is reported as 77
            // and becomes a skip.
            if (unshare(CLONE_NEWNET) != 0)
                _exit(77);
            WriteSocketTexts(fd);
        },
        code);
    if (code == 77)
        GTEST_SKIP() << "cannot make a network namespace here";
    ASSERT_EQ(0, code) << "child ended badly or hung";
    const std::vector<std::string> lines = Lines(output);
    ASSERT_EQ(9u, lines.size()) << output;
    EXPECT_EQ("2.0", lines[0]);
    EXPECT_EQ("Running", lines[3]);
    // The host may still resolve from /etc/hosts; otherwise "Unknown".
    const std::string& address = lines[6];
    EXPECT_TRUE(address == "Unknown" || std::count(address.begin(), address.end(), '.') == 3) << address;
    EXPECT_EQ(address == "Unknown", lines[7] == "Unknown");
    EXPECT_EQ(Trimmed(ToolOutput({"id", "-un"})), lines[8]);
}

TEST(NoNetwork, SocketsThatCannotBeOpened)
{
    int code = 0;
    const std::string output = InChild(
        [](int fd) {
            if (!RefuseSockets())
                _exit(77);
            WriteSocketTexts(fd);
        },
        code);
    if (code == 77)
        GTEST_SKIP() << "cannot install a system-call filter";
    ASSERT_EQ(0, code);
    const std::vector<std::string> lines = Lines(output);
    ASSERT_EQ(9u, lines.size()) << output;
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ("Unknown", lines[i]) << i;
    // Without sockets the last three values are empty rather than "Unknown", even the user name,
    // which the empty namespace still gives.
    EXPECT_EQ("", lines[6]);
    EXPECT_EQ("", lines[7]);
    EXPECT_EQ("", lines[8]);
}

}  // namespace
