// The process's standard input, output and error at start-up.
//
// A program can be started with any of them closed (`smic x.mib >&-`, a service manager
// that hands over no handles). The next file or socket the process opens then takes the
// free number: console output is written into that file, or the file is read as input.
// Every program therefore calls openClosedStandardDescriptors() first in main, before it
// opens anything (its trace file included). Descriptors that are open stay as they are.
#ifndef QV_PLATFORM_STANDARD_DESCRIPTORS_H_
#define QV_PLATFORM_STANDARD_DESCRIPTORS_H_

namespace platform {

// Opens the null device in place of each standard descriptor (and, on Windows, standard
// handle) that is not open: standard input for reading, so that it reads as an empty
// input, the other two for writing, so that what goes to them is dropped. A descriptor that
// cannot be opened so stays closed. Descriptors that are open are left alone.
void openClosedStandardDescriptors();

}  // namespace platform

#endif  // QV_PLATFORM_STANDARD_DESCRIPTORS_H_
