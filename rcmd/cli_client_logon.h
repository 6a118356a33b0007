// The client's logon: turns the user's password, or, on the server's own machine, the
// server's key file, into a logon token of the logon service.
//
// The proxy's SOAP context gets the client's TLS settings at construction. A failed call
// leaves its fault in lastFault() and an empty token; the fault's text is never printed
// here (the debug build reports it on standard error). Secrets (the password, the key file's
// bytes, the token) never reach the console.
#ifndef QV_RCMD_CLI_CLIENT_LOGON_H_
#define QV_RCMD_CLI_CLIENT_LOGON_H_

#include <cstdio>
#include <optional>
#include <string>

#include "rcmd/soap/qvpi_main_soap_binding.h"
#include "rcmd/soap_fault.h"

namespace rcmdclient {

class CLIClientLogon {
 public:
  // Calls go to url once the TLS set-up (with the files of installDir) has succeeded; after
  // a failed set-up " There was an error in CLIClientLogon constructor" goes to console and
  // the default endpoint stays.
  CLIClientLogon(const std::string& url, const std::string& installDir, std::FILE* console = stdout);

  // Password logon. Returns the token, or "" on failure.
  std::string getLogonToken(const std::string& user, const std::string& passwd);

  // Key-file logon: asks the server for its configuration directory, reads the key file
  // "/.rconfig.server" there and logs on with its bytes. Returns the token, or "" on failure.
  std::string getLogonToken(const std::string& user);

  // The fault of the last failed call (or of the TLS set-up), or nothing.
  const std::optional<SoapFault>& lastFault() const { return lastFault_; }

  // The endpoint calls go to.
  const std::string& endpoint() const { return proxy_.endpoint(); }

 private:
  // Keeps the proxy's fault after a failed call; returns "".
  std::string failed();
  // Returns the token a successful call gave.
  std::string succeeded(const std::string& token);

  QvpiMainSoapBinding proxy_;
  std::optional<SoapFault> lastFault_;
  std::FILE* console_;
};

// Returns a token in a form fit for a diagnostic line: its length, never its characters.
std::string maskedToken(const std::string& token);

// The text printed when no logon token was obtained.
extern const char kConnectionProblemText[];

}  // namespace rcmdclient

#endif  // QV_RCMD_CLI_CLIENT_LOGON_H_
