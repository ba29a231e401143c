// RunChild without fork: the test program starts itself again for the current test alone, and the
// child runs only the body of the same call. Earlier calls of that test are not run again in the
// child: it gets the results the parent saw, so it takes the same path to the call it must run.
#include "../ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

namespace {

const char ChildVariable[] = "SG_TEST_CHILD";

std::FILE* g_notes = nullptr;
std::string g_test;                      // the test whose calls are counted
int g_calls = 0;                         // calls of RunChild in it so far
std::vector<ChildResult> g_seen;         // parent: results of those calls

std::string CurrentTest()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

std::string TempFile()
{
    char folder[MAX_PATH], path[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    GetTempFileNameA(folder, "sgt", 0, path);
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

// Results as lines of fields separated by tabs, with tabs, newlines and backslashes escaped.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') fields.emplace_back();
        else if (c == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else fields.back() += c;
    }
    return fields;
}

// The child's task: "test\tcall\tnotes file\tresults file".
struct Task {
    std::string test;
    int call = 0;
    std::string notesPath;
    std::vector<ChildResult> earlier;
};

bool ChildTask(Task* task)
{
    const char* value = std::getenv(ChildVariable);
    if (!value) return false;
    const std::vector<std::string> fields = Fields(value);
    if (fields.size() < 4) return false;
    task->test = fields[0];
    task->call = std::atoi(fields[1].c_str());
    task->notesPath = fields[2];
    const std::string results = ReadFile(fields[3]);
    std::size_t start = 0;
    while (start < results.size()) {
        std::size_t end = results.find('\n', start);
        if (end == std::string::npos) end = results.size();
        const std::vector<std::string> r = Fields(results.substr(start, end - start));
        if (r.size() == 4) task->earlier.push_back({r[0] == "1", std::atoi(r[1].c_str()), r[2], r[3]});
        start = end + 1;
    }
    return true;
}

}  // namespace

void Note(const char* format, ...)
{
    if (!g_notes) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(g_notes, format, args);
    va_end(args);
    std::fputc('\n', g_notes);
    std::fflush(g_notes);
}

void NotingExit(int status)
{
    Note("exit(%d)", status);
}

ChildResult RunChild(const std::function<void()>& body)
{
    const std::string test = CurrentTest();
    if (test != g_test) {
        g_test = test;
        g_calls = 0;
        g_seen.clear();
    }
    const int call = ++g_calls;

    Task task;
    if (ChildTask(&task)) {
        if (task.test == test && task.call == call) {
            g_notes = std::fopen(task.notesPath.c_str(), "ab");
            body();
            std::fflush(nullptr);
            std::_Exit(0);
        }
        const std::size_t index = static_cast<std::size_t>(call - 1);
        return index < task.earlier.size() ? task.earlier[index] : ChildResult{};
    }

    const std::string notesPath = TempFile(), errPath = TempFile(), resultsPath = TempFile();
    {
        std::string results;
        for (const ChildResult& r : g_seen) {
            results += std::string(r.exited ? "1" : "0") + "\t" + std::to_string(r.status) + "\t" + Escape(r.notes) +
                       "\t" + Escape(r.err) + "\n";
        }
        std::FILE* file = std::fopen(resultsPath.c_str(), "wb");
        std::fwrite(results.data(), 1, results.size(), file);
        std::fclose(file);
    }
    const std::string spec = Escape(test) + "\t" + std::to_string(call) + "\t" + Escape(notesPath) + "\t" +
                             Escape(resultsPath);
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string command = std::string("\"") + program + "\" --gtest_filter=" + test;

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE err = CreateFileA(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE out = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    SetEnvironmentVariableA(ChildVariable, spec.c_str());
    std::fflush(nullptr);
    const BOOL started = CreateProcessA(program, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process);
    const DWORD startError = started ? 0 : GetLastError();
    SetEnvironmentVariableA(ChildVariable, nullptr);
    CloseHandle(err);
    CloseHandle(out);

    ChildResult result;
    bool killed = false;
    if (started) {
        if (WaitForSingleObject(process.hProcess, ChildBoundSeconds * 1000) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, INFINITE);
            killed = true;
        }
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        // The run-time library's abort ends the process with status 3.
        result.exited = code != 3;
        result.status = result.exited ? static_cast<int>(code) : SIGABRT;
    } else {
        // Said at once: the results of a child that never ran would only show as missing output.
        ADD_FAILURE() << "the child could not be started: system error " << startError;
    }
    result.notes = ReadFile(notesPath);
    // The error stream is a text stream: its line ends are CR LF on this platform.
    for (char c : ReadFile(errPath)) {
        if (c == '\n' && !result.err.empty() && result.err.back() == '\r') result.err.back() = '\n';
        else result.err += c;
    }
    if (killed) {
        result.err += ChildKilledLine();
        ADD_FAILURE() << ChildKilledLine();
    }
    DeleteFileA(notesPath.c_str());
    DeleteFileA(errPath.c_str());
    DeleteFileA(resultsPath.c_str());
    g_seen.push_back(result);
    return result;
}
