// Message modules: string tables kept apart from the program that shows them, one module
// per language, loaded at run time (LoadLibraryA, LoadStringA).
//
// On Windows a module is a resource-only library, name.dll. On POSIX it is a text file,
// name.msg, beside the running program's executable: one string per line, its decimal or
// 0x-hexadecimal identifier, one blank or tab, then the text to the line's end; empty
// lines and lines starting with "#" are ignored. Both forms are built from the same
// catalogue source.
#ifndef QV_PLATFORM_MESSAGE_MODULE_H_
#define QV_PLATFORM_MESSAGE_MODULE_H_

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace platform {

class MessageModule {
 public:
  // Loads the module called name from the running program's directory. Returns null when
  // there is none, or when it cannot be read or is malformed (a module that would not load).
  static std::unique_ptr<MessageModule> load(const std::string& name);

  // Stores the text of string id in *text, cut to capacity - 1 bytes as LoadStringA cuts it
  // into a buffer of capacity bytes. Returns its length: 0 when the module has no text for id.
  size_t loadString(unsigned id, size_t capacity, std::string* text) const;

  // Reads a module from its text form (as a POSIX module file holds it). Returns null when
  // it is malformed.
  static std::unique_ptr<MessageModule> parse(const std::string& content);

 private:
  MessageModule() = default;
  std::map<unsigned, std::string> strings_;
};

}  // namespace platform

#endif  // QV_PLATFORM_MESSAGE_MODULE_H_
