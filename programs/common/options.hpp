#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "pc/profile.hpp"

namespace programs {

// A bad option or value: the program ends with status 2 and the message, which names the option.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CommandLine {
  pc::Profile profile;
  std::string script = "-";  // "-" reads standard input
  bool help_shown = false;   // --help was asked for and printed; nothing is to run
};

// Parses the program's command line into a machine profile. default_parent is the program's own.
CommandLine parse_command_line(int argc, char** argv, const std::string& program_name,
                               pc::Parent default_parent);

}  // namespace programs
