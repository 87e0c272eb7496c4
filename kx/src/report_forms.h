// The report for a person at a terminal (-ru) and for an editor (-rg).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "report.h"

namespace kx {

// -ru on a terminal: UTF-8, each finding's line numbers first ("57: ..."),
// and with `colour` its two words in colour instead of brackets: a repeat
// red, a pleonasm magenta, the line numbers green.
std::string TerminalReport(const Report& report, bool colour);

// Whether standard output is a terminal, and whether colour is wanted there:
// not when the NO_COLOR variable is set to anything but the empty string.
bool StdoutIsTerminal();
bool ColourWanted();
// Makes the console understand colour sequences where it must be asked to
// (Windows); false when it cannot.
bool EnableTerminalColour();

// One line of the editor form: "FILE:LINE:COLUMN: message", LINE and COLUMN
// 1-based, COLUMN in characters, the way compilers report errors.
std::string LocationLine(std::string_view file, unsigned line, unsigned column, std::string_view message);

}  // namespace kx
