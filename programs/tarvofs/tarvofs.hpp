#pragma once

#include "programs/common/program.hpp"

namespace programs {

const ProgramDefinition& tarvofs();

}  // namespace programs
