/*
 * Trades a user's credentials for a logon token through the proxy, which the constructor sets up.
 * The password path is a single call; the key-file path asks the server for its configuration
 * directory, reads the key file there and sends its bytes, stopping at the first step that fails.
 * Both paths clear lastFault_ before calling and pass a call's outcome through failed() or
 * succeeded(). An empty token means no logon, whether or not a fault was kept.
 */
#include "rcmd/cli_client_logon.h"

#include <stdsoap2.h>

#include <cstdint>
#include <vector>

#include "rcmd/client_debug.h"
#include "rcmd/key_file.h"
#include "rcmd/tls_settings.h"

namespace rcmdclient {

// The key's length travels as a 32-bit count.
static_assert(kMaxKeyFileBytes <= static_cast<size_t>(INT32_MAX));

const char kConnectionProblemText[] =
    "There was a problem connecting to the Corvane Vantorix server. Make sure that:\n"
    "1. Your username has been added to Corvane Vantorix.\n"
    "2. Your username and password, if specified, are correctly spelled.\n"
    "3. Corvane Vantorix is running.\n"
    "4. You used '--' for any long options and double quotes if your username includes a domain.\n"
    "Example: <commandname> --user \"domain\\user\" --pass password\n";

std::string maskedToken(const std::string& token) {
  // A token of 24 characters gives "<24 characters, not shown>".
  return "<" + std::to_string(token.size()) + " characters, not shown>";
}

CLIClientLogon::CLIClientLogon(const std::string& url, const std::string& installDir, std::FILE* console)
    : console_(console) {
  lastFault_ = setUpProxy(&proxy_, url, installDir);
  if (lastFault_) std::fputs(" There was an error in CLIClientLogon constructor\n", console_);
}

std::string CLIClientLogon::failed() {
  lastFault_ = keptFault(proxy_);
  return "";
}

std::string CLIClientLogon::succeeded(const std::string& token) {
  if (CLIENT_DEBUG) std::fprintf(console_, "LogonToken =%s\n", maskedToken(token).c_str());
  return token;
}

std::string CLIClientLogon::getLogonToken(const std::string& user, const std::string& passwd) {
  if (CLIENT_DEBUG) std::fputs("++++++++++++CLIClientLogon::getLogonToken(user,passwd) ++++++++++ \n", console_);
  // This also drops a fault the constructor kept, so a caller that wants it must look before the
  // first logon.
  lastFault_.reset();
  std::string token;
  if (proxy_.logon(user, passwd, token) != SOAP_OK) return failed();
  return succeeded(token);
}

std::string CLIClientLogon::getLogonToken(const std::string& user) {
  if (CLIENT_DEBUG) {
    std::fputs("++++++++++++CLIClientLogon::getLogonToken(user) ++++++++++ \n", console_);
    std::fputs("++++++++++++ns0__getCMSConfigPath()+++++++++++++\n", console_);
  }
  lastFault_.reset();
  std::string configDir;
  if (proxy_.getCMSConfigPath(configDir) != SOAP_OK) return failed();
  if (CLIENT_DEBUG) std::fprintf(console_, "CMS Config Dir=%s\n", configDir.c_str());
  // No call has failed here, nor when the key file gives nothing below, so lastFault_ stays empty
  // and only the empty token tells the caller.
  if (configDir.empty()) {
    std::fputs("Empty Install path retuned\n", console_);
    return "";
  }
  // The server names its directory in its own style; the key file is always below "/".
  std::optional<std::vector<unsigned char>> key = readKeyFile(configDir + "/.rconfig.server");
  if (!key) return "";
  // A key file of no bytes still goes as an empty (not a nil) buffer.
  unsigned char none = 0;
  xsd__base64Binary keyBytes;
  keyBytes.__ptr = key->empty() ? &none : key->data();
  keyBytes.__size = static_cast<int>(key->size());
  std::string token;
  const int status = proxy_.logonAsRoot(keyBytes, user, token);
  // keyBytes points into the key's storage, so the key can go only after logonAsRoot has returned;
  // keyBytes must not be used from here on.
  key.reset();
  if (status != SOAP_OK) return failed();
  return succeeded(token);
}

}  // namespace rcmdclient
