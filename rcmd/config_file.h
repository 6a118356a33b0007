// The client's configuration file, CLIClientConfig.cfg in the installation directory.
//
// The file is a stream of words separated by white space (blanks, tabs, line ends); an
// entry is one word, so no entry holds a blank. Keyed entries have the form key=value: the
// word starts with the key and its first "=" follows the key at once. Words that are no
// entry the client knows are ignored, so the file may carry other tools' settings.
#ifndef QV_RCMD_CONFIG_FILE_H_
#define QV_RCMD_CONFIG_FILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rcmdclient {

// The configuration file's name within the installation directory.
inline constexpr const char* kConfigFileName = "CLIClientConfig.cfg";

// Keys of the configuration file's keyed entries.
inline constexpr std::string_view kLogonServiceUrlKey = "qvpimainurl";
inline constexpr std::string_view kCommandServiceUrlKey = "clifserviceurl";
inline constexpr std::string_view kLineEndKey = "LINE_END";
inline constexpr std::string_view kLocaleKey = "LOCALE";
inline constexpr std::string_view kEncodingKey = "ENCODING";

// Reads every word of the text file at path into *words, whole however long. Returns 0, or
// the host's error code when the file cannot be opened or read (nothing is then stored).
int readConfigWords(const std::string& path, std::vector<std::string>* words);

// Returns the value of word when it is the keyed entry key=value (the value may be empty),
// else nothing.
std::optional<std::string> keyedValue(std::string_view word, std::string_view key);

// Returns the server host named by the first word that starts with "cms": the text after
// "cms=" when the word has that form, else the whole word. Nothing when no word starts so.
std::optional<std::string> serverHostEntry(const std::vector<std::string>& words);

// The two service endpoints of the configuration file; empty when it names none.
struct ServiceUrls {
  std::string logon;    // the last "qvpimainurl" entry
  std::string command;  // the last "clifserviceurl" entry
};

// Returns the service endpoints that words name; the last entry for each wins.
ServiceUrls serviceUrls(const std::vector<std::string>& words);

// Returns the value of a "LINE_END" entry as the line end it stands for: the text \n is a
// line feed, the text \r\n a carriage return and line feed, anything else is taken as it is.
std::string lineEndValue(const std::string& text);

}  // namespace rcmdclient

#endif  // QV_RCMD_CONFIG_FILE_H_
