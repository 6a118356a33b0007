// Message modules as resource-only libraries, name.dll beside the executable: a string
// table, read whole when the module loads.
#include <windows.h>

#include <vector>

#include "platform/message_module.h"
#include "platform/paths.h"

namespace platform {
namespace {

// The library's string-table blocks: block b holds the strings (b - 1) * 16 to b * 16 - 1.
BOOL CALLBACK collectBlock(HMODULE, LPCSTR, LPSTR name, LONG_PTR blocks) {
  if (IS_INTRESOURCE(name)) {
    reinterpret_cast<std::vector<unsigned>*>(blocks)->push_back(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
  }
  return TRUE;
}

// The whole text of string id, or "" when the module has none (or an empty one).
std::string wholeString(HMODULE library, unsigned id) {
  std::vector<char> buffer(1024);
  while (true) {
    const int length = LoadStringA(library, id, buffer.data(), static_cast<int>(buffer.size()));
    // A text that fills the buffer may have been cut; a string holds at most 65535
    // characters, each at most two bytes in a multi-byte code page.
    if (length < 0 || static_cast<size_t>(length) + 1 < buffer.size() || buffer.size() > 2 * 65536) {
      return std::string(buffer.data(), length > 0 ? static_cast<size_t>(length) : 0);
    }
    buffer.resize(buffer.size() * 4);
  }
}

}  // namespace

std::unique_ptr<MessageModule> MessageModule::load(const std::string& name) {
  const std::optional<std::string> executable = ownExecutablePath();
  if (!executable) return nullptr;
  const std::string path = executable->substr(0, executable->find_last_of("\\/") + 1) + name + ".dll";
  // As data only: a message library runs no code of its own in the process.
  const HMODULE library =
      LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (library == nullptr) return nullptr;
  std::vector<unsigned> blocks;
  EnumResourceNamesA(library, reinterpret_cast<LPCSTR>(RT_STRING), collectBlock, reinterpret_cast<LONG_PTR>(&blocks));
  std::unique_ptr<MessageModule> module(new MessageModule());
  for (const unsigned block : blocks) {
    for (unsigned id = (block - 1) * 16; id < block * 16; ++id) {
      std::string text = wholeString(library, id);
      if (!text.empty()) module->strings_.emplace(id, std::move(text));
    }
  }
  FreeLibrary(library);
  return module;
}

}  // namespace platform
