#pragma once

#include <string>

// On Windows the launcher keeps file names as UTF-8 in its byte strings; the system takes UTF-16.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
