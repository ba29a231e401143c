#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// What an author sets in launcher.ini beside the program: labels, documents and web addresses of the
// command buttons and the demo buttons' labels, each in a plain section and in variants for languages
// ([Labels.de], [Demos.pt_BR]). Whatever the file does not set, or sets wrongly, keeps the program's
// built-in value; each problem is kept as one line of text.
class AuthorSettings
{
public:
    enum Section
    {
        Labels,
        Documents,
        Addresses,
        Demos
    };

    // Whether a document path (relative to the current folder) names a file.
    using DocumentCheck = std::function<bool(const std::string&)>;
    // The name of the demo file beside the launcher that a [Demos] key names, as the folder spells it;
    // empty when there is none.
    using DemoLookup = std::function<std::string(const std::string&)>;

    // The file's name, in the program folder.
    static const char FileName[];
    // Larger files are not read.
    static const std::size_t MaxFileSize = 64 * 1024;

    // Reads the file in the current folder. With no file this costs one failed open and sets nothing
    // (the language is asked for only when there is a file, the demos only when it has a [Demos] key).
    static AuthorSettings Load(const DocumentCheck& documentExists, const DemoLookup& demoFile,
                               const std::function<std::string()>& language);
    // The same from the file's bytes, for a language "ll_CC", "ll" or "" (the plain sections only).
    static AuthorSettings Parse(const std::string& bytes, const std::string& language,
                                const DocumentCheck& documentExists, const DemoLookup& demoFile);

    // What the file sets for the command button in slot 0 to 8 (in the main window's order), in the
    // language's variant, else its language's, else the plain section; null when it sets nothing.
    // Documents are set for slots 0 to 3, addresses for 5 to 7.
    const std::string* Find(Section section, int slot) const;
    // The label the file sets for a demo file (named as the folder spells it), looked up as Find does;
    // null when it sets none, empty when the author hides that demo.
    const std::string* FindDemo(const std::string& file) const;
    // The demo files that any [Demos] section names, in the order the file first names them.
    const std::vector<std::string>& DemoOrder() const { return m_demoOrder; }

    bool FileFound() const { return m_found; }
    // One line per problem, "launcher.ini:LINE: what", in the file's order.
    const std::vector<std::string>& Problems() const { return m_problems; }

    // What --check says after the file's name when the file has no problems, or is not there.
    static const char NoProblems[];
    static const char NoFile[];

private:
    void Problem(int line, const std::string& what);
    void ParseLine(int line, const std::string& text, const DocumentCheck& documentExists,
                   const DemoLookup& demoFile);
    // The user's language's variant, its language, then the plain section ("").
    std::vector<std::string> Languages() const;

    bool m_found = false;
    std::string m_language;
    // Per section and language ("" for the plain section): the value of each slot that the file sets.
    std::map<std::pair<Section, std::string>, std::map<int, std::string>> m_values;
    // Per language: each demo file's label.
    std::map<std::string, std::map<std::string, std::string>> m_demoLabels;
    std::vector<std::string> m_demoOrder;
    std::vector<std::string> m_problems;
    // The section that settings go to; an unknown or unreadable one takes none.
    bool m_inSection = false;
    bool m_afterSection = false;
    Section m_section = Labels;
    std::string m_sectionLanguage;
    std::string m_sectionName;
};
