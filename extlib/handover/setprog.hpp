#pragma once

namespace extlib {

struct Library;

// SETPROG([command]) -> logical: leaves command as the next command line in the launcher's block. False,
// with nothing written, under DOS 2 or when the program's parent is not the launcher.
void SETPROG(Library& lib);

}  // namespace extlib
