#pragma once

#include "programs/common/program.hpp"

namespace programs {

const ProgramDefinition& tarvoma();

}  // namespace programs
