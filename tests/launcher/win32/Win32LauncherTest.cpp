// The launcher's Win32 calls under Wine: the demo search with the system's own wildcard, and command
// lines that hand hostile file names and arguments over unchanged.
#include "CommandLine.h"
#include "DemoFinder.h"
#include "Utf.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::vector<std::wstring> ParsedBack(const std::wstring& line)
{
    int count = 0;
    wchar_t** parsed = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> arguments(parsed, parsed + count);
    LocalFree(parsed);
    return arguments;
}

// A scratch folder made current for the test and removed after it.
class ScratchFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        m_folder = std::wstring(temp) + L"sglauncher-" + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr));
        GetCurrentDirectoryW(MAX_PATH, m_previous);
        ASSERT_TRUE(SetCurrentDirectoryW(m_folder.c_str()));
    }

    void TearDown() override
    {
        SetCurrentDirectoryW(m_previous);
        std::wstring list = m_folder + L'\0';
        SHFILEOPSTRUCTW remove = {};
        remove.wFunc = FO_DELETE;
        remove.pFrom = list.c_str();
        remove.fFlags = FOF_NO_UI;
        SHFileOperationW(&remove);
    }

    static void Touch(const std::wstring& name)
    {
        HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << Utf8FromWide(name);
        CloseHandle(file);
    }

    std::wstring m_folder;
    wchar_t m_previous[MAX_PATH] = {};
};
} // namespace

TEST(QuotedCommandLine, HandsEveryArgumentBackUnchanged)
{
    const std::vector<std::wstring> cases = {
        L"plain", L"a b", L"it's", L"x&y", L"c^d", L"100%", L"%PATH%", L"\u00fcn\u00ef", L"\u03a9mega",
        L"a\"b", L"\"", L"trailing\\", L"back\\\\\"slash", L"\\\\server\\share\\", L"", L"tab\there", L"| < >",
    };
    for (const std::wstring& argument : cases)
    {
        const std::vector<std::wstring> arguments = {L".\\demo_x.exe", argument};
        EXPECT_EQ(ParsedBack(QuotedCommandLine(arguments)), arguments) << Utf8FromWide(argument);
    }
}

TEST(QuotedCommandLine, AProgramPathStaysOneArgument)
{
    for (const wchar_t* path : {L".\\demo_a b.exe", L".\\demo_x&y^z%1%.exe", L".\\demo_it's \u03a9.exe"})
        EXPECT_EQ(ParsedBack(QuotedCommandLine({path})), std::vector<std::wstring>{path}) << Utf8FromWide(path);
}

TEST_F(ScratchFolder, DemoSearchTakesOrdinaryFilesNamedDemoUnderscore)
{
    for (const wchar_t* name : {L"demo_mars.exe", L"demo_moon", L"demo_a b.exe", L"demo_x&y.exe",
                                L"demo_\u00fcn\u00ef.exe", L"demo_\u03a9mega.exe", L"DEMO_LOUD.EXE", L"other.exe",
                                L"xdemo_y.exe", L"demo.exe"})
        Touch(name);
    ASSERT_TRUE(CreateDirectoryW(L"demo_x.y", nullptr));
    Touch(L"demo_hidden.exe");
    const bool hidden = SetFileAttributesW(L"demo_hidden.exe", FILE_ATTRIBUTE_HIDDEN) &&
                        (GetFileAttributesW(L"demo_hidden.exe") & FILE_ATTRIBUTE_HIDDEN);

    std::vector<std::string> found = FindDemoPrograms(20);
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected = {".\\demo_mars.exe", ".\\demo_moon", ".\\demo_a b.exe",
                                         ".\\demo_x&y.exe", ".\\demo_\xc3\xbcn\xc3\xaf.exe",
                                         ".\\demo_\xce\xa9mega.exe", ".\\DEMO_LOUD.EXE"};
    if (!hidden)
        expected.push_back(".\\demo_hidden.exe");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST_F(ScratchFolder, DemoSearchStopsAtTheLimit)
{
    for (int i = 0; i < 15; ++i)
        Touch(L"demo_" + std::to_wstring(i) + L".exe");
    EXPECT_EQ(FindDemoPrograms(11).size(), 11u);
    EXPECT_EQ(FindDemoPrograms(20).size(), 15u);
    EXPECT_TRUE(FindDemoPrograms(0).empty());
}

TEST_F(ScratchFolder, NoDemoProgramsInAnEmptyFolder)
{
    EXPECT_TRUE(FindDemoPrograms(11).empty());
}
