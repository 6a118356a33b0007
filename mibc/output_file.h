// The run's result file, <base>.cfg, opened to be written anew.
//
// fopen's "w" first empties a file that is there already. On POSIX the file is instead
// written over from its start and then cut to the length written: a file system such as
// ext4 sends a file emptied the first way to the disk when it is closed (so that a program
// that rewrites a file and then crashes leaves no empty file), and every run would wait for
// the disk. The content, the file's identity and its permissions come out the same.
#ifndef QV_MIBC_OUTPUT_FILE_H_
#define QV_MIBC_OUTPUT_FILE_H_

#include <cstdio>
#include <string>

namespace mibc {

// Opens name for writing its whole content anew, creating it when it is not there (text
// mode, as fopen's "w"). Returns null when it cannot be opened.
std::FILE* openOutputFile(const std::string& name);

// Ends the file's content where the writing has reached; false when what is left of an
// earlier content cannot be cut off. The file stays open.
bool endOutputFile(std::FILE* file);

}  // namespace mibc

#endif  // QV_MIBC_OUTPUT_FILE_H_
