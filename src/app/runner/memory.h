#pragma once

namespace runner {

// The process's resident memory now and at its highest, in megabytes (0 where unknown).
double ResidentMegabytes();
double PeakResidentMegabytes();

}  // namespace runner
