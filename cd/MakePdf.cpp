// Turns a document's text source into a PDF file:  sgpdf SOURCE.txt OUT.pdf
// Source format, one item per line: the first line is the title; "# " starts a heading, "- " a bullet
// item, any other non-empty line is a paragraph.
#include "PdfWriter.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: " << argv[0] << " SOURCE.txt OUT.pdf\n";
        return 2;
    }
    std::ifstream source(argv[1]);
    std::string title;
    if (!source || !std::getline(source, title))
    {
        std::cerr << argv[0] << ": cannot read " << argv[1] << "\n";
        return 1;
    }
    PdfWriter writer(title);
    std::string line;
    while (std::getline(source, line))
    {
        if (line.rfind("# ", 0) == 0)
            writer.Heading(line.substr(2));
        else if (line.rfind("- ", 0) == 0)
            writer.Bullet(line.substr(2));
        else if (!line.empty())
            writer.Paragraph(line);
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << writer.Document();
    return out.good() ? 0 : 1;
}
