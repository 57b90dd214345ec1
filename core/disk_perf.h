#pragma once
// Class_disk_mem_perf: how fast this computer writes a large file, for an operator judging
// whether a disk keeps up with capture. Both tests write blocks of zeros into a file of the
// application-data folder, flushed to the disk before the clock is read again, so the figure
// is the disk's and not the page cache's.

#include <cstdint>
#include <string>

namespace zv {

class Class_disk_mem_perf {
 public:
  // The folder defaults to the application-data folder; block_size to 5,000,000 bytes.
  explicit Class_disk_mem_perf(std::string folder = {}, int32_t block_size = 5000000);

  // Writes 75 blocks to "perftest" (a file there before is replaced) and deletes it again.
  // The rate as "<MB/s> MBytes/sec". A file that cannot be made, written or deleted raises its
  // run-time error to the caller.
  std::string DiskPerf();
  // Writes 10 blocks to "testperf.txt", which stays until the next run. A file that cannot be
  // opened shows "Last error = " and the system's error code, and gives "".
  std::string DiskPerf2();

  // bytes in ms as "<rate> MBytes/sec": the rate in units of 1,048,576 bytes a second, rounded
  // half to even to one decimal, in the shortest regional form. 0 ms counts as 1 ms.
  static std::string Rate_Text(int32_t bytes, int32_t ms);

 private:
  std::string folder_;
  int32_t block_size_;
};

}  // namespace zv
