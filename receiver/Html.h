#pragma once

#include <string>
#include <string_view>

// Text from outside made safe inside an element or a quoted attribute of HTML or SVG.
std::string HtmlEscaped(std::string_view text);

// A whole page in the disc's look (the dark Mars window, its rust-red headings), with no script and
// nothing fetched from elsewhere. The title is plain text; the body is HTML.
std::string HtmlPage(std::string_view title, std::string_view body);
