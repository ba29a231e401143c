/*
 * Sends the text as UTF-8 through stdio's buffer, comparing byte counts.
 */
#include "WriteText.h"

#include <cstdio>

bool WriteText(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::fwrite(bytes.data(), 1, bytes.length(), stdout) == bytes.length();
}
