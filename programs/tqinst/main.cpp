#include "programs/tqinst/tqinst.hpp"

int main(int argc, char** argv) {
  return programs::run_program(programs::tqinst(), argc, argv);
}
