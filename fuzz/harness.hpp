#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz/workspace.hpp"

// Runs one fuzz input (call_input.hpp) on a fresh modelled PC, run time and library, and checks after
// every call what must hold whatever the arguments: no error of the run time (guard bytes, a text passed
// by value left unchanged, the heap consistent), no heap block left behind, interrupts enabled, and
// nothing outside the drive folders changed or read.
namespace fuzz {

// What the harness reports: the check that failed and the calls that led there.
class Finding : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs the input; a failed check throws Finding. The run ends normally when the input is used up, after
// kMostCalls calls, at the program exit and at the run time's error 5304.
void run_input(const Workspace& ws, const uint8_t* data, size_t size);

// Runs a script input: the first byte picks the program (mod 4: tarvofs, tarvoadm, tarvoma, tqinst), the
// rest is a call script, run by the program's reader and interpreter on the workspace's drives. A script
// may POKE any memory, so the library also meets a machine changed under it. Syntax and run-time errors
// are ordinary ends of a run; an exception of any other kind, a heap left inconsistent or a change outside
// the drive folders throws Finding.
void run_script(const Workspace& ws, const uint8_t* data, size_t size);

}  // namespace fuzz
