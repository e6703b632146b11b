#pragma once

#include <string>
#include <vector>

namespace support {

struct ProgramResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs one of the built programs (tarvofs, tarvoadm, tarvoma, tqinst) with the options and the script on
// its standard input.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::string& script);

// The lines of a program's output, without their line ends.
std::vector<std::string> lines_of(const std::string& text);

// A file of the source tree, such as an example script.
std::string source_path(const std::string& relative);

}  // namespace support
