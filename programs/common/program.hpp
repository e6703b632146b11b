#pragma once

#include <span>

#include "extlib/library.hpp"
#include "pc/program_image.hpp"

namespace programs {

// An entry of a program's symbol table: a name as the compiled code calls it and the function it is
// linked to.
struct CallableEntry {
  const char* name;
  void (*fn)(extlib::Library&);
};

struct ProgramDefinition {
  pc::ProgramImage image;
  std::span<const CallableEntry> symbols;
};

// Where every program was linked to keep the library's static data, and its own overlay data.
extlib::LinkInfo link_info(const ProgramDefinition& program);

// The whole program: command line, modelled PC, run time, library, script. Returns the exit status.
int run_program(const ProgramDefinition& program, int argc, char** argv);

}  // namespace programs
