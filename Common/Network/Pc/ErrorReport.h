// The network library's failure log: lines appended to "ErrorReport.txt".
#pragma once
#include <string>

// Appends the text as it is (the caller ends its lines).
void AppendErrorReport(const std::string& text);
// Where the report goes; tests point it elsewhere, and an empty path writes none.
// "ErrorReport.txt" until set.
void SetErrorReportPath(const std::string& path);
