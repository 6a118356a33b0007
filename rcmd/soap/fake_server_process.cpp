/*
 * Runs the scripted server as a child process and talks to it through files and pipes. The
 * constructor writes the script as JSON, spawns the server and waits for the port it prints; url()
 * depends on that port. Requests come back through a directory the server writes to, which
 * requests() reads afresh on each call. The destructor stops the child.
 */
#include "rcmd/soap/fake_server_process.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// Handed to posix_spawn, so that the server inherits the test's environment.
extern char** environ;

namespace rcmd_soap {

namespace {

// Returns text as a JSON string in which every character stands for one byte.
std::string jsonBytes(const std::string& text) {
  std::string json = "\"";
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      json += escape;
    } else {
      json += ch;
    }
  }
  return json + "\"";
}

std::string scriptJson(const std::vector<ScriptedResponse>& script) {
  std::string json = "[";
  for (const ScriptedResponse& response : script) {
    // A size above 1 means an entry already follows the opening bracket, so a comma is due.
    if (json.size() > 1) json += ",\n";
    json += "{\"status\": " + std::to_string(response.status);
    json += ", \"body\": " + jsonBytes(response.body);
    json += ", \"drop\": ";
    json += response.drop ? "true" : "false";
    json += ", \"headers\": [";
    for (size_t i = 0; i < response.headers.size(); ++i) {
      if (i > 0) json += ", ";
      json += "[" + jsonBytes(response.headers[i].first) + ", " +
              jsonBytes(response.headers[i].second) + "]";
    }
    json += "]}";
  }
  return json + "]\n";
}

// Reads the server's first output line, its port; 0 when none comes within ten seconds.
int readPort(int fd) {
  std::string line;
  // A pipe may deliver the line in pieces, so reading goes on until the line feed arrives. The
  // time limit applies to each wait.
  while (line.find('\n') == std::string::npos) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) return 0;
    char buffer[64];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return 0;
    line.append(buffer, static_cast<size_t>(n));
  }
  // Text that is not a number gives 0, which the constructor reports as a missing port.
  return std::atoi(line.c_str());
}

}  // namespace

FakeServer::FakeServer(const std::vector<ScriptedResponse>& script, const ServerTls* tls) {
  testsupport::writeFile(dir_.file("script.json"), scriptJson(script));
  std::vector<std::string> args = {QV_PYTHON3, QV_FAKE_SERVER, "--script",
                                   dir_.file("script.json"), "--record", dir_.file("requests")};
  if (tls != nullptr) {
    args.insert(args.end(), {"--cert", tls->certFile, "--key", tls->keyFile});
  }
  // These pointers lead into the strings of args, which must not change until the spawn is done.
  // The list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) {
    ADD_FAILURE() << "pipe failed";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // The child must not keep the parent's ends: holding the write end of its own input, it would
  // never see that input close.
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  // With the parent's copy closed, readPort sees the end of the output if the child exits early,
  // and need not wait for the timeout.
  close(out[1]);
  stdinFd_ = in[1];
  if (rc != 0) {
    // Keeps the destructor from signalling a process that was never started.
    pid_ = -1;
    close(out[0]);
    ADD_FAILURE() << "cannot start " << QV_FAKE_SERVER;
    return;
  }
  port_ = readPort(out[0]);
  close(out[0]);
  if (port_ == 0) ADD_FAILURE() << "the fake server did not report its port";
}

FakeServer::~FakeServer() {
  if (stdinFd_ >= 0) close(stdinFd_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Reaps the child, and does so before dir_ is destroyed, so the server is gone by the time its
    // directory is.
    waitpid(pid_, nullptr, 0);
  }
}

std::string FakeServer::url(const std::string& scheme, const std::string& path) const {
  return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> FakeServer::requests() const {
  std::vector<std::string> requests;
  std::string dir = dir_.file("requests");
  if (!testsupport::fileExists(dir)) return requests;
  for (const std::string& name : testsupport::listNames(dir)) {
    // A file that cannot be read still counts, as an empty request, so the number of requests
    // stays right.
    requests.push_back(testsupport::readFile(dir + "/" + name).value_or(""));
  }
  return requests;
}

}  // namespace rcmd_soap
