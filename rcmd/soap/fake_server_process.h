// Test helper: testdata/fake_server.py as a child process, a scripted stand-in for the
// management server's SOAP services on a loopback port.
//
// The server answers each connection with the next scripted response and keeps the raw
// bytes of every request it received; requests() hands them back in order. It runs for the
// life of the FakeServer object (and ends by itself when the test process goes).
#ifndef QV_RCMD_SOAP_FAKE_SERVER_PROCESS_H_
#define QV_RCMD_SOAP_FAKE_SERVER_PROCESS_H_

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "testsupport/files.h"

namespace rcmd_soap {

// One scripted answer of the server.
struct ScriptedResponse {
  int status = 200;
  std::string body;  // bytes, sent as they are
  std::vector<std::pair<std::string, std::string>> headers = {
      {"Content-Type", "text/xml; charset=utf-8"}};
  bool drop = false;  // close the connection after the request, answering nothing
};

// Paths of a certificate and its key (PEM) that make the server speak TLS.
struct ServerTls {
  std::string certFile;
  std::string keyFile;
};

class FakeServer {
 public:
  // Starts the server with its script; over TLS when tls is given. A server that does not
  // start fails the test, and port() is then 0.
  explicit FakeServer(const std::vector<ScriptedResponse>& script, const ServerTls* tls = nullptr);
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  int port() const { return port_; }
  // Returns scheme "://127.0.0.1:" port path.
  std::string url(const std::string& scheme, const std::string& path) const;
  // The raw requests received so far (request line, headers, body), in order.
  std::vector<std::string> requests() const;

 private:
  testsupport::TempDir dir_;
  pid_t pid_ = -1;
  int stdinFd_ = -1;
  int port_ = 0;
};

}  // namespace rcmd_soap

#endif  // QV_RCMD_SOAP_FAKE_SERVER_PROCESS_H_
