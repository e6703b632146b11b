#include "programs/tarvoadm/tarvoadm.hpp"

int main(int argc, char** argv) {
  return programs::run_program(programs::tarvoadm(), argc, argv);
}
