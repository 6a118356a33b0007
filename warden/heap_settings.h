// The application server's heap sizes from the global settings file.
#ifndef QV_WARDEN_HEAP_SETTINGS_H_
#define QV_WARDEN_HEAP_SETTINGS_H_

#include <cstdio>

// Heap sizes in megabytes, starting from the application server's defaults.
struct HeapSizes {
  int max = 750;
  int min = 64;
  int newSpace = 40;
};

// Reads file to its end, line by line (a line longer than 1023 characters is read in
// pieces, each piece counting as a line). A line holding JVMMAXHEAP anywhere sets max to
// the number after its first "="; JVMMINHEAP and JVMNEWSPACE likewise set min and newSpace.
// A line with a key but no "=" changes nothing; the last line that sets a size wins.
void readHeapSettings(std::FILE* file, HeapSizes* sizes);

#endif  // QV_WARDEN_HEAP_SETTINGS_H_
