#include "programs/tarvoma/tarvoma.hpp"

int main(int argc, char** argv) {
  return programs::run_program(programs::tarvoma(), argc, argv);
}
