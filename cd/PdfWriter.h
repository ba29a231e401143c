#pragma once

#include <string>
#include <vector>

// A small writer of text documents in PDF 1.4: one title, headings, wrapped paragraphs and bullet items
// in the standard Helvetica fonts on US Letter pages. The output carries no date or random identifier,
// so the same text gives the same bytes.
class PdfWriter
{
public:
    explicit PdfWriter(const std::string& title);

    void Heading(const std::string& text);
    void Paragraph(const std::string& text);
    void Bullet(const std::string& text);

    // The whole file.
    std::string Document() const;

private:
    void Wrapped(const std::string& text, bool bold, double size, double indent, const std::string& mark);
    void Line(const std::string& text, bool bold, double size, double indent, const std::string& mark);
    void Advance(double amount);
    void NewPage();

    std::string m_title;
    std::vector<std::string> m_pages;
    double m_y;
};
