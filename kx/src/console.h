// Questions to a person at the console, only when one can answer.
#pragma once
#include <string>

namespace kx {

// True only when a person can see the question and answer it: on Windows a
// visible console window with a console as standard input (the shell starts
// the checker in a hidden console unless told to show it), elsewhere a
// terminal on standard input and on standard output or error.
bool PersonAtConsole();

// Asks a yes-or-no question (1251 text) on the console; an empty answer, an
// unknown one or the end of input gives `fallback`.
bool AskYesNo(const std::string& question, bool fallback);

// Text (1251) in the console's encoding: CP866 on Windows, UTF-8 elsewhere.
std::string ForConsole(const std::string& text);

}  // namespace kx
