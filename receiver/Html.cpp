/*
 * Builds HTML by appending to one string. HtmlPage passes its title through HtmlEscaped for both
 * the title element and the heading, but adds the body as it stands, so a caller must escape
 * outside text before handing it over.
 */
#include "Html.h"

std::string HtmlEscaped(std::string_view text)
{
    std::string out;
    // A lower bound only: entities make the result longer than the input.
    out.reserve(text.size());
    // One pass over the input, so the '&' of an entity just written is not escaped again: a<b&c
    // becomes a&lt;b&amp;c.
    for (char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string HtmlPage(std::string_view title, std::string_view body)
{
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<meta name=\"robots\" content=\"noindex\"><title>";
    page += HtmlEscaped(title);
    page +=
        "</title><style>"
        "body{background:#140b07;color:#f1e3d3;font:16px/1.45 Verdana,'DejaVu Sans',sans-serif;margin:0}"
        "main{max-width:60rem;margin:0 auto;padding:1.5rem 2rem 3rem}"
        "h1{color:#e0743a;font-size:1.7rem;border-bottom:2px solid #8a3a1c;padding-bottom:.4rem}"
        "h2{color:#d9925c;font-size:1.2rem;margin-top:2rem}"
        "table{border-collapse:collapse;margin:.6rem 0}"
        "th,td{border:1px solid #5a2c18;padding:.25rem .6rem;text-align:left;vertical-align:top}"
        "th{background:#2a150c;color:#e9b78e}td.n{text-align:right}"
        "a{color:#f0a060}p.error{color:#ffb4a0;font-weight:bold}"
        "svg{background:#1e110a;max-width:100%;height:auto}"
        "</style></head><body><main>\n<h1>";
    page += HtmlEscaped(title);
    page += "</h1>\n";
    page += body;
    page += "\n</main></body></html>\n";
    return page;
}
