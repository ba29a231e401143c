#pragma once

#include "EventPump.h"
#include "SystemReport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A system report that records each request's option strings and answers with fixed lines.
class RecordingReport : public SystemReport
{
public:
    using Answer = std::function<void(const std::string& option, wxArrayString& lines)>;

    explicit RecordingReport(Answer answer)
        : SystemReport(nullptr), m_answer(std::move(answer))
    {
    }

    void Run(int count, char** vector, wxArrayString& lines) override
    {
        for (int i = 0; i < count; ++i)
        {
            requests.push_back(vector[i]);
            m_answer(vector[i], lines);
        }
    }

    std::vector<std::string> requests;

private:
    Answer m_answer;
};

// Installs a recording report for one test and puts the previous one back afterwards.
class InstalledReport
{
public:
    explicit InstalledReport(RecordingReport::Answer answer)
    {
        auto report = std::make_unique<RecordingReport>(std::move(answer));
        m_report = report.get();
        m_previous = SystemReport::Replace(std::move(report));
    }
    ~InstalledReport() { SystemReport::Replace(std::move(m_previous)); }
    RecordingReport& operator*() const { return *m_report; }
    RecordingReport* operator->() const { return m_report; }

private:
    RecordingReport* m_report;
    std::unique_ptr<SystemReport> m_previous;
};
