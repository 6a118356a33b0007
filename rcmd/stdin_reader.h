// The client's standard input, read in the background while the command runs remotely.
//
// A reader thread, started by the first take, reads standard input one byte at a time (a
// blocking read that must not hold up the polling of the server) and collects the bytes in
// a buffer; each take hands over what has been collected so far, so that every status
// request carries what the user typed since the previous one. The buffer and the reader's
// end mark are process-wide and guarded by one mutex, held only for a short append or a
// move of the buffer. The reader is never joined: it may stay blocked in its read until
// the process ends.
//
// Safe to call from several threads, though the client calls it from its main thread only.
#ifndef QV_RCMD_STDIN_READER_H_
#define QV_RCMD_STDIN_READER_H_

#include <string>

namespace rcmdclient {

// What one take found.
struct StandardInputTake {
  std::string bytes;   // the bytes read since the previous take, exactly as read
  bool ended = false;  // standard input has ended and every byte of it has been taken
};

// Starts the reader on the first call, then hands over every byte it has collected.
StandardInputTake takeStandardInputBytes();

}  // namespace rcmdclient

#endif  // QV_RCMD_STDIN_READER_H_
