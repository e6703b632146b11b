#pragma once

#include "programs/common/program.hpp"

namespace programs {

const ProgramDefinition& tqinst();

}  // namespace programs
