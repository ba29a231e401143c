#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// What an author sets in launcher.ini beside the program: labels, documents and web addresses, each in
// a plain section and in variants for languages ([Labels.de], [Labels.pt_BR]). Whatever the file does
// not set, or sets wrongly, keeps the program's built-in value; each problem is kept as one line of text.
class AuthorSettings
{
public:
    enum Section
    {
        Labels,
        Documents,
        Addresses
    };

    // The file's name, in the program folder.
    static const char FileName[];
    // Larger files are not read.
    static const std::size_t MaxFileSize = 64 * 1024;

    // Reads the file in the current folder. With no file this costs one failed open and sets nothing
    // (the language is asked for only when there is a file). documentExists tells whether a document
    // path (relative to the current folder) names a file.
    static AuthorSettings Load(const std::function<bool(const std::string&)>& documentExists,
                               const std::function<std::string()>& language);
    // The same from the file's bytes, for a language "ll_CC", "ll" or "" (the plain sections only).
    static AuthorSettings Parse(const std::string& bytes, const std::string& language,
                                const std::function<bool(const std::string&)>& documentExists);

    // What the file sets for the command button in slot 0 to 8 (in the main window's order), in the
    // language's variant, else its language's, else the plain section; null when it sets nothing.
    // Documents are set for slots 0 to 3, addresses for 5 to 7.
    const std::string* Find(Section section, int slot) const;

    bool FileFound() const { return m_found; }
    // One line per problem, "launcher.ini:LINE: what", in the file's order.
    const std::vector<std::string>& Problems() const { return m_problems; }

    // What --check says after the file's name when the file has no problems, or is not there.
    static const char NoProblems[];
    static const char NoFile[];

private:
    void Problem(int line, const std::string& what);
    void ParseLine(int line, const std::string& text, const std::function<bool(const std::string&)>& documentExists);

    bool m_found = false;
    std::string m_language;
    // Per section and language ("" for the plain section): the value of each slot that the file sets.
    std::map<std::pair<Section, std::string>, std::map<int, std::string>> m_values;
    std::vector<std::string> m_problems;
    // The section that settings go to; an unknown or unreadable one takes none.
    bool m_inSection = false;
    bool m_afterSection = false;
    Section m_section = Labels;
    std::string m_sectionLanguage;
    std::string m_sectionName;
};
