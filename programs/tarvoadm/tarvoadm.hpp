#pragma once

#include "programs/common/program.hpp"

namespace programs {

const ProgramDefinition& tarvoadm();

}  // namespace programs
