#include "programs/tarvofs/tarvofs.hpp"

int main(int argc, char** argv) {
  return programs::run_program(programs::tarvofs(), argc, argv);
}
