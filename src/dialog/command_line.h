// The program's command line: --help, -h or --version as the only argument
// asks for a text; otherwise the arguments are file names for file-name
// answers left blank, after dropping a first "--".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ringfocus {

enum class CommandLineRequest { kRunDialog, kHelp, kVersion };

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::kRunDialog;
  std::vector<std::string> fileNames;  // for blank file-name answers, in order
};

// arguments: those after the program name.
CommandLine parseCommandLine(std::vector<std::string> arguments);

// What --help prints: one screen, under 24 lines of under 80 columns, each
// ended by a line feed.
std::string_view helpText();

// What --version prints: "ringfocus <version>" and a line feed.
std::string versionText();

}  // namespace ringfocus
