// A program's result file, put in place whole: a file the program makes anew on every run
// (smic's .cfg).
//
// The program writes the whole result into a file of its own beside the target, which then
// takes the target's place in one step, so a reader, a failure or a kill part-way meets the
// earlier file or the whole new one, never a part. When a file is there to be replaced, the
// new one reaches the disk before the move and the directory after it, so that a power cut
// leaves one of them as well; a free name needs neither, since nothing older can be lost
// there (and a program that keeps its earlier results under other names is spared a wait
// for the disk on every run). A file the user may not write is left alone, as opening it
// for writing would be refused, and a replaced file keeps its permissions; it is never
// written in place, so another name of the earlier file keeps the earlier text.
#ifndef QV_PLATFORM_RESULT_FILES_H_
#define QV_PLATFORM_RESULT_FILES_H_

#include <string>

namespace platform {

// How putting a result file in place ended.
enum class ResultFileStatus {
  kWritten,
  kNotCreated,  // the target cannot be made or replaced (no permission, no directory): nothing changed
  kNotWritten,  // the new file did not reach its place whole: the earlier file is as it was
};

// Moves the finished file at newFile (a host path, beside path, written whole by the
// program in the host's text form) into the place of the result file at path, as the
// paragraph above says. On success newFile is gone; otherwise path is as it was and newFile
// is still there.
ResultFileStatus moveResultFile(const std::string& newFile, const std::string& path);

}  // namespace platform

#endif  // QV_PLATFORM_RESULT_FILES_H_
