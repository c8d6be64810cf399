// The network library's failure log.
#include "Common/Network/Pc/ErrorReport.h"

#include <fstream>
#include <mutex>

namespace {
std::mutex theReportMutex;

std::string& ReportPath()
{
    // Built at first use, so a report from another file's static initialiser works too.
    static std::string thePath = "ErrorReport.txt";
    return thePath;
}
} // namespace

void AppendErrorReport(const std::string& text)
{
    // Held through the write, so texts from two threads do not mix and the path cannot change in
    // between.
    const std::lock_guard<std::mutex> hold(theReportMutex);
    if (ReportPath().empty())
        return;
    std::ofstream report(ReportPath(), std::ios::binary | std::ios::app);
    report << text;
}

void SetErrorReportPath(const std::string& path)
{
    const std::lock_guard<std::mutex> hold(theReportMutex);
    ReportPath() = path;
}
