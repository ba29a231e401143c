#include "PdfWriter.h"

#include <cstdio>

namespace
{
const double pageWidth = 612.0, pageHeight = 792.0, margin = 72.0;
const double bodySize = 11.0, headingSize = 15.0, titleSize = 22.0;

// Advance widths of Helvetica for the printable ASCII characters, in thousandths of the font size.
const short helveticaWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667, 611, 778,
    722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278,
    278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};

double TextWidth(const std::string& text, bool bold, double size)
{
    double units = 0.0;
    for (unsigned char c : text)
        units += (c >= 32 && c < 127) ? helveticaWidths[c - 32] : 556;
    // Helvetica-Bold runs about eight per cent wider.
    return units * size / 1000.0 * (bold ? 1.08 : 1.0);
}

std::string Escaped(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
    {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    }
    return out;
}

std::string Number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}
} // namespace

PdfWriter::PdfWriter(const std::string& title) : m_title(title), m_y(0.0)
{
    NewPage();
    Wrapped(title, true, titleSize, 0.0, "");
    Advance(12.0);
}

void PdfWriter::NewPage()
{
    m_pages.emplace_back();
    m_y = pageHeight - margin;
}

void PdfWriter::Advance(double amount)
{
    m_y -= amount;
}

void PdfWriter::Line(const std::string& text, bool bold, double size, double indent, const std::string& mark)
{
    const double leading = size * 1.3;
    if (m_y - leading < margin)
        NewPage();
    m_y -= leading;
    const std::string font = "BT /" + std::string(bold ? "F2 " : "F1 ") + Number(size) + " Tf ";
    if (!mark.empty())
        m_pages.back() += font + Number(margin + indent - 11.0) + " " + Number(m_y) + " Td (" + Escaped(mark) +
                          ") Tj ET\n";
    m_pages.back() += font + Number(margin + indent) + " " + Number(m_y) + " Td (" + Escaped(text) + ") Tj ET\n";
}

void PdfWriter::Wrapped(const std::string& text, bool bold, double size, double indent, const std::string& mark)
{
    const double width = pageWidth - 2 * margin - indent;
    std::string line, word;
    bool first = true;
    for (std::size_t i = 0; i <= text.size(); ++i)
    {
        if (i < text.size() && text[i] != ' ')
        {
            word += text[i];
            continue;
        }
        if (word.empty())
            continue;
        if (!line.empty() && TextWidth(line + " " + word, bold, size) > width)
        {
            Line(line, bold, size, indent, first ? mark : std::string());
            first = false;
            line.clear();
        }
        line = line.empty() ? word : line + " " + word;
        word.clear();
    }
    if (!line.empty())
        Line(line, bold, size, indent, first ? mark : std::string());
}

void PdfWriter::Heading(const std::string& text)
{
    Advance(8.0);
    // Keep a heading with at least two lines of its text.
    if (m_y - headingSize * 1.3 - 2 * bodySize * 1.3 < margin)
        NewPage();
    Wrapped(text, true, headingSize, 0.0, "");
    Advance(2.0);
}

void PdfWriter::Paragraph(const std::string& text)
{
    Wrapped(text, false, bodySize, 0.0, "");
    Advance(6.0);
}

void PdfWriter::Bullet(const std::string& text)
{
    Wrapped(text, false, bodySize, 16.0, "-");
    Advance(2.0);
}

std::string PdfWriter::Document() const
{
    std::vector<std::string> objects;
    const std::size_t pageCount = m_pages.size();
    std::string kids;
    for (std::size_t i = 0; i < pageCount; ++i)
        kids += std::to_string(6 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pageCount) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Title (" + Escaped(m_title) + ") /Producer (Starglass Mars CD build) >>");
    for (std::size_t i = 0; i < pageCount; ++i)
    {
        const std::string footer = "page " + std::to_string(i + 1) + " of " + std::to_string(pageCount);
        const std::string content = m_pages[i] + "BT /F1 9.00 Tf " +
                                    Number(pageWidth - margin - TextWidth(footer, false, 9.0)) + " " +
                                    Number(margin / 2) + " Td (" + footer + ") Tj ET\n";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R "
                          "/F2 4 0 R >> >> /Contents " + std::to_string(7 + 2 * i) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    std::string out = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets)
    {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}
