// A program's result file, written whole: a file the program makes anew on every run from
// text it has ready (smic's .cfg).
//
// The text goes to a new file beside the target (<name>.<pid>.new) that then takes the
// target's place, so a reader, a failure or a kill part-way meets the earlier file or the
// whole new one, never a part. When a file is there to be replaced, the new one reaches the
// disk before the rename and the directory after it, so that a power cut leaves one of them
// as well; a free name needs neither, since nothing older can be lost there (and a program
// that keeps its earlier results under other names is spared a wait for the disk on every
// run). The file is written as the host writes text (lines end in CR LF on Windows). A file
// the user may not write is left alone, as opening it for writing would be refused, and a
// replaced file keeps its permissions; it is never written in place, so another name of the
// earlier file keeps the earlier text. Leftover new files of processes that have ended go
// first.
#ifndef QV_PLATFORM_RESULT_FILES_H_
#define QV_PLATFORM_RESULT_FILES_H_

#include <string>

namespace platform {

// How writing a result file ended.
enum class ResultFileStatus {
  kWritten,
  kNotCreated,  // no file could be made (no permission, no directory): nothing changed
  kNotWritten,  // the text did not reach the file whole: the earlier file is as it was
};

// Writes text as the file at path (a host path), as the paragraph above says.
ResultFileStatus writeResultFile(const std::string& path, const std::string& text);

}  // namespace platform

#endif  // QV_PLATFORM_RESULT_FILES_H_
