// The emulated machine's message table: the Windows texts of the codes the platform layer
// answers with, and of those the programs meet from the account and registry functions.
#include "platform/system_messages.h"

namespace platform {
namespace {

// One code with its text, which points at a string literal that lives as long as the program, so a
// row owns nothing.
struct Message {
  unsigned long code;
  const char* text;
};

// Searched from the top, so the rows may stand in any order, but of two with the same code only
// the first would be found. Each text is handed out as written here, so a new one needs its own
// full stop and no line end.
constexpr Message kMessages[] = {
    {0, "The operation completed successfully."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {5, "Access is denied."},
    {8, "Not enough storage is available to process this command."},
    {19, "The media is write protected."},
    {31, "A device attached to the system is not functioning."},
    {53, "The network path was not found."},
    {87, "The parameter is incorrect."},
    {112, "There is not enough space on the disk."},
    {122, "The data area passed to a system call is too small."},
    {123, "The filename, directory name, or volume label syntax is incorrect."},
    {183, "Cannot create a file when that file already exists."},
    {206, "The filename or extension is too long."},
    {234, "More data is available."},
    {259, "No more data is available."},
    {1009, "The configuration registry database is corrupt."},
    {1016,
     "An I/O operation initiated by the registry failed unrecoverably. The registry could not read in, or write "
     "out, or flush, one of the files that contain the system's image of the registry."},
    {1018, "Illegal operation attempted on a registry key that has been marked for deletion."},
    {1332, "No mapping between account names and security IDs was done."},
    {1355, "The specified domain either does not exist or could not be contacted."},
    {1789, "The trust relationship between this workstation and the primary domain failed."},
};

}  // namespace

// Zero is looked up like the other codes and has a text, so getting one does not mean that
// something failed. Code 5 stops at its row and gives "Access is denied."; 2221 matches no row and
// gives nothing.
std::optional<std::string> systemErrorText(unsigned long code) {
  for (const Message& message : kMessages) {
    if (message.code == code) return std::string(message.text);
  }
  return std::nullopt;
}

}  // namespace platform
