// The first-frame reports in the debug message list: what the start-up configuration found
// (setup information, drives, disc mark, bonus CD, save place, the BGM registrations and the BGM
// source) and every file the configuration names that is missing. The final BGM source is
// settled here in every mode; the lines reach the developer only in debug mode.
#pragma once

void SysReportSetup();
void SysReportMissingFiles();
