// The debug reports a test reads back: the entries of the message ring, oldest first.
#pragma once
#include <string>

// Whether a report with this text (and this detail, when given) is in the ring.
bool SupportReported(const char* text, const char* detail = nullptr);
// The detail of the last report with this text ("" when none).
std::string SupportReportDetail(const char* text);
