#pragma once

#include "SystemReport.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

// Xlib's header defines macros that clash with the test framework; only XSync is needed.
extern "C" int XSync(struct _XDisplay* display, int discard);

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

// Lets the toolkit deliver pending events and run deferred deletions. The round trip to the X
// server first makes sure that the events of everything asked so far (maps, unmaps) have arrived.
inline void Pump()
{
    for (int i = 0; i < 5; ++i)
    {
        XSync(wxGetX11Display(), 0);
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        while (loop->Pending())
            loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

// Pumps until done() holds, for what the server does in its own time; false after about five seconds.
inline bool PumpUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 1000 && !done(); ++i)
    {
        Pump();
        wxMilliSleep(5);
    }
    return done();
}
