/*
 * Reads the current memory from procfs and the peak from getrusage, both given in units of 1024 *
 * 1024 bytes.
 */
#include "runner/memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace runner {

double ResidentMegabytes() {
  // Pages: total size, then resident.
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0.0;
  // With 4096-byte pages, 25600 resident pages give 100 MB.
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakResidentMegabytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace runner
