// rcmdclient end to end: logged on over https (a CA and certificates made with the openssl
// program), the command run over http, against scripted fake servers on loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "rcmd/clif_result.h"
#include "rcmd/soap/fake_server_process.h"
#include "rcmd/soap/wire_test_support.h"
#include "testsupport/files.h"
#include "testsupport/program_runner.h"

namespace rcmdclient {
namespace {

using rcmd_soap::FakeServer;
using rcmd_soap::ScriptedResponse;
using rcmd_soap::ServerTls;
using testsupport::ProgramResult;
using testsupport::ProgramRun;

const char kLogonPath[] = "/qvsoap/services/QvpiMain5_0";
const char kCommandPath[] = "/jboss-net/services/clifservice";
// LogonFailuresPrintTheConnectionProblem and other tests compare this text with the whole of
// standard output, so each character and the last newline count. It is the complete report of a
// failed logon: the cause, such as a fault's text, is not in it.
const char kConnectionProblem[] =
    "There was a problem connecting to the Corvane Vantorix server. Make sure that:\n"
    "1. Your username has been added to Corvane Vantorix.\n"
    "2. Your username and password, if specified, are correctly spelled.\n"
    "3. Corvane Vantorix is running.\n"
    "4. You used '--' for any long options and double quotes if your username includes a domain.\n"
    "Example: <commandname> --user \"domain\\user\" --pass password\n";

// Packs three bytes into 24 bits and writes them as four 6-bit digits. A short last group is
// padded: "a" gives 0x610000, whose first digits are 24 ('Y') and 16 ('Q'), so the result is
// "YQ==". Empty input gives an empty string.
std::string base64(const std::string& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to unsigned char matters for bytes from 0x80 up: where char is signed they would be
    // sign-extended and spoil the neighbouring digits.
    unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 2]);
    text += kAlphabet[(value >> 18) & 63];
    text += kAlphabet[(value >> 12) & 63];
    text += i + 1 < bytes.size() ? kAlphabet[(value >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? kAlphabet[value & 63] : '=';
  }
  return text;
}

// Reverses base64() for what the client sent: each character adds six bits, and a byte is taken
// off as soon as eight are there. For "YQ==" the digits 24 and 16 make 1552 with 12 bits held;
// 1552 >> 4 is 97, 'a', and the four bits left over are dropped.
std::string unbase64(const std::string& text) {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned value = 0;
  int bits = 0;
  for (char c : text) {
    const size_t digit = kAlphabet.find(c);
    // Padding and line breaks are skipped, and so is anything else outside the alphabet; malformed
    // text is therefore not reported here but shows up as wrong bytes in the comparison.
    if (digit == std::string::npos) continue;
    // Old bits run off the top of value without harm, since unsigned shifts wrap and at most the
    // lowest 12 bits are still needed.
    value = (value << 6) | static_cast<unsigned>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return bytes;
}

// The text between <tag ...> and </tag> in a request, or nothing.
std::optional<std::string> element(const std::string& request, const std::string& tag) {
  // Matches the beginning of a tag name, so "in1" would also find an earlier "<in10". The names
  // the tests ask for must not be the start of another element's name that comes first in the
  // request.
  const size_t open = request.find("<" + tag);
  if (open == std::string::npos) return std::nullopt;
  const size_t start = request.find('>', open) + 1;
  const size_t end = request.find("</" + tag + ">", start);
  // A self-closed element such as <in3/> has no end tag and counts as present but empty. The tests
  // rely on the difference between that and nullopt, which means the element was not sent.
  if (end == std::string::npos) return std::string();
  return request.substr(start, end - start);
}

// Builds the answer of a logon service operation that returns one string. The operation's name
// forms both wrapper elements, so "logon" gives logonResponse around logonReturn. The value goes
// in unescaped and must hold no markup characters.
ScriptedResponse logonResponse(const std::string& operation, const std::string& value) {
  return {.body = rcmd_soap::responseEnvelope(
              "<ns1:" + operation + "Response soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""
              " xmlns:ns1=\"urn:QvpiMain5_0\"><" + operation + "Return xsi:type=\"xsd:string\">" + value + "</" +
              operation + "Return></ns1:" + operation + "Response>")};
}

// What one invoke or status answer reports. The defaults describe a command that is still running,
// has written nothing and asks for no wait. Tests set members by designated initializers, which
// must follow the order of declaration.
struct Status {
  bool complete = false;
  std::string out, err;
  long long pollPeriod = 0;
  int returnCode = 0;
  std::string sessionId = "s-1";
};

// Turns a Status into the record the client parses. Output travels as base64, so zero bytes and
// bytes that are not valid UTF-8 can be scripted; errOpen and outOpen are true even when the
// command is complete.
ScriptedResponse statusResponse(const std::string& operation, const Status& s) {
  const std::string children =
      "<complete xsi:type=\"xsd:boolean\">" + std::string(s.complete ? "true" : "false") + "</complete>"
      "<err xsi:type=\"xsd:base64Binary\">" + base64(s.err) + "</err>"
      "<errOpen xsi:type=\"xsd:boolean\">true</errOpen>"
      "<out xsi:type=\"xsd:base64Binary\">" + base64(s.out) + "</out>"
      "<outOpen xsi:type=\"xsd:boolean\">true</outOpen>"
      "<pollPeriod xsi:type=\"xsd:long\">" + std::to_string(s.pollPeriod) + "</pollPeriod>"
      "<returnCode xsi:type=\"xsd:int\">" + std::to_string(s.returnCode) + "</returnCode>"
      "<sessionId xsi:type=\"xsd:string\">" + s.sessionId + "</sessionId>";
  return {.body = rcmd_soap::commandResponse(operation,
                                             rcmd_soap::recordElement(operation + "Return", children))};
}

// A SOAP fault sent with HTTP status 500. The expected outputs of FailedCallsEndWithMinusOne hold
// the faultstring and nothing of the detail element, so text is what the user may get to see.
ScriptedResponse fault(const std::string& text) {
  return {.status = 500,
          .body = rcmd_soap::responseEnvelope("<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>" +
                                              text + "</faultstring><detail><why>d</why></detail></soapenv:Fault>")};
}

// Gives each test a temporary directory laid out like an installation, with the client's files in
// bin. The client finds them because client() starts it under the name bin/qvnode. A test starts
// its fake servers first, then calls configure() with their URLs, and then runs the client.
class RcmdclientSessionTest : public ::testing::Test {
 protected:
  // One CA and three server certificates for the whole suite, all signed by the CA: one
  // for 127.0.0.1, one for another host, and one that names 127.0.0.1 only as its
  // subjectAltName.
  static void SetUpTestSuite() {
    // Must come before the first openssl() call, because pki() dereferences pki_ for each file
    // name. The directory lives until TearDownTestSuite deletes it, so the certificates are made
    // once and shared by the tests.
    pki_ = new testsupport::TempDir;
    // The CA signs itself. With -nodes the key is stored without a passphrase, so that no later
    // step stops to ask for one.
    openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", pki("ca.key"), "-out", pki("ca.pem"),
             "-days", "2", "-subj", "/CN=Test CA"});
    const struct {
      std::string name, commonName, altName;
    } certificates[] = {{"127.0.0.1", "127.0.0.1", "IP:127.0.0.1"},
                        {"otherhost", "otherhost", "DNS:otherhost"},
                        {"altname-only", "elsewhere", "IP:127.0.0.1"}};
    for (const auto& c : certificates) {
      // The alternative name is handed over in an extension file when the CA signs; the signing
      // request made next carries the subject alone.
      testsupport::writeFile(pki(c.name + ".ext"), "subjectAltName=" + c.altName + "\n");
      openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", pki(c.name + ".key"), "-out", pki(c.name + ".csr"),
               "-subj", "/CN=" + c.commonName});
      openssl({"x509", "-req", "-in", pki(c.name + ".csr"), "-CA", pki("ca.pem"), "-CAkey", pki("ca.key"),
               "-CAcreateserial", "-out", pki(c.name + ".pem"), "-days", "2", "-extfile", pki(c.name + ".ext")});
    }
  }
  static void TearDownTestSuite() { delete pki_; }
  static std::string pki(const std::string& name) { return pki_->file(name); }
  // Returns void because ASSERT_EQ can be used in such functions only. A failed assertion leaves
  // this helper, not its caller, so the steps after it in SetUpTestSuite still run.
  static void openssl(std::vector<std::string> args) {
    ProgramRun run;
    run.executable = QV_OPENSSL_PROGRAM;
    run.argv = {"openssl"};
    run.argv.insert(run.argv.end(), args.begin(), args.end());
    ProgramResult result = testsupport::runProgram(run);
    ASSERT_EQ(0, result.status) << result.err;
  }

  // Installs the suite's CA as the certificate the client checks servers against, which is why it
  // accepts those signed by it. Tests that delete one of these files call SetUp() again in their
  // loop to put it back. The configuration is not written here, since it needs the URLs of running
  // servers.
  void SetUp() override {
    testsupport::writeFile(dir_.file("bin/server_cert.pem"), testsupport::readFile(pki("ca.pem")).value_or(""));
    testsupport::writeFile(dir_.file("bin/randomfile"), std::string(1024, '\x5a'));
  }

  // The client's configuration: where the two services are.
  void configure(const std::string& logonUrl, const std::string& commandUrl) {
    testsupport::writeFile(dir_.file("bin/CLIClientConfig.cfg"),
                           "cms=127.0.0.1\nqvpimainurl=" + logonUrl + "\nclifserviceurl=" + commandUrl + "\n");
  }

  // rcmdclient started as <tmp>/bin/qvnode.
  ProgramRun client(const std::vector<std::string>& args, const char* program = "rcmdclient") {
    // Prepares the run without starting it, so that a test can still change the environment or
    // standard input. USERDOMAIN and USERNAME are fixed to make the default user name CORP\ann on
    // whichever machine the tests run.
    ProgramRun run;
    run.executable = testsupport::programDirectory() + "/" + program;
    // The name is not just decoration: its directory decides where the configuration is looked up,
    // and its last part, "qvnode", is sent to the server as the first item of the command.
    run.argv = {dir_.file("bin/qvnode")};
    run.argv.insert(run.argv.end(), args.begin(), args.end());
    run.env = {{"USERDOMAIN", "CORP"}, {"USERNAME", "ann"}, {"RUNELANG", std::nullopt}};
    run.cwd = dir_.path();
    return run;
  }

  ServerTls tlsFor(const std::string& host) { return ServerTls{pki(host + ".pem"), pki(host + ".key")}; }

  static testsupport::TempDir* pki_;
  testsupport::TempDir dir_;
};

testsupport::TempDir* RcmdclientSessionTest::pki_ = nullptr;

// The shortest complete session: one logon, one invoke, no polling. The server's return code 7
// becomes the exit status and the two output streams stay apart. The options are used up by the
// client, so just "a" and "b" follow the command name. A user name given by --user is sent as it
// is, without the CORP domain.
TEST_F(RcmdclientSessionTest, PasswordLogonAndACommandCompleteAtInvoke) {
  const ServerTls tls = tlsFor("127.0.0.1");
  FakeServer logon({logonResponse("logon", "tok-1")}, &tls);
  FakeServer command({statusResponse("invoke", {.complete = true, .out = "hello\n", .err = "warn\n", .returnCode = 7})});
  configure(logon.url("https", kLogonPath), command.url("http", kCommandPath));
  ProgramRun run = client({"--user", "ann", "--pass", "s3cret", "a", "b"});
  run.stdinData = "never read";
  ProgramResult result = testsupport::runProgram(run);
  EXPECT_EQ(7, result.status);
  EXPECT_EQ("hello\n", result.out);
  EXPECT_EQ("warn\n", result.err);

  const std::vector<std::string> logons = logon.requests();
  ASSERT_EQ(1u, logons.size());
  EXPECT_EQ("ann", element(logons[0], "username"));
  EXPECT_EQ("s3cret", element(logons[0], "password"));
  const std::vector<std::string> commands = command.requests();
  ASSERT_EQ(1u, commands.size()) << "no status call after a complete invoke";
  EXPECT_EQ("tok-1", element(commands[0], "in0"));
  EXPECT_EQ("ann", element(commands[0], "in1"));
  EXPECT_NE(std::string::npos, commands[0].find("<item xsi:type=\"xsd:string\">qvnode</item>"
                                                "<item xsi:type=\"xsd:string\">a</item>"
                                                "<item xsi:type=\"xsd:string\">b</item>"));
}

// Without --pass the client makes two logon calls: it asks the server for its configuration
// directory, reads .rconfig.server there, and sends the file's bytes to logonAsRoot as base64. The
// token of the second call must then appear in the command call.
TEST_F(RcmdclientSessionTest, WithoutAPasswordTheServersKeyFileLogsOn) {
  // The length 6 is needed because the key starts with a zero byte, at which a plain literal would
  // end. The second key is empty, and still logs on.
  for (const std::string& key : {std::string("\x00\x01key\xff", 6), std::string()}) {
    testsupport::writeFile(dir_.file("cms/.rconfig.server"), key);
    const ServerTls tls = tlsFor("127.0.0.1");
    FakeServer logon({logonResponse("getCMSConfigPath", dir_.file("cms")), logonResponse("logonAsRoot", "tok-2")},
                     &tls);
    FakeServer command({statusResponse("invoke", {.complete = true, .returnCode = 0})});
    configure(logon.url("https", kLogonPath), command.url("http", kCommandPath));
    ProgramResult result = testsupport::runProgram(client({}));
    EXPECT_EQ(0, result.status) << result.out;
    const std::vector<std::string> logons = logon.requests();
    ASSERT_EQ(2u, logons.size());
    EXPECT_NE(std::string::npos, logons[0].find("<ns0:getCMSConfigPath></ns0:getCMSConfigPath>"));
    EXPECT_EQ(base64(key), element(logons[1], "cmsPrivateKeyBytes")) << "an empty key is an empty element";
    EXPECT_EQ("CORP\\ann", element(logons[1], "username")) << "the default user name";
    EXPECT_EQ("tok-2", element(command.requests().at(0), "in0"));
  }
}

TEST_F(RcmdclientSessionTest, WithoutADomainTheLoginNameLogsOn) {
  struct Case {
    std::optional<std::string> userName, user;
    std::string expected;
  };
  // USERNAME wins over USER when both are set, so the first row expects "ann" and not "bob"; USER
  // serves when USERNAME is absent. With USERDOMAIN unset, no domain and backslash are put in
  // front.
  const Case cases[] = {{"ann", "bob", "ann"}, {std::nullopt, "bob", "bob"}};
  for (const Case& c : cases) {
    FakeServer logon({logonResponse("logon", "tok")});
    FakeServer command({statusResponse("invoke", {.complete = true, .returnCode = 0})});
    configure(logon.url("http", kLogonPath), command.url("http", kCommandPath));
    ProgramRun run = client({"--pass", "pw"});
    run.env["USERDOMAIN"] = std::nullopt;
    run.env["USERNAME"] = c.userName;
    run.env["USER"] = c.user;
    ProgramResult result = testsupport::runProgram(run);
    EXPECT_EQ(0, result.status) << result.out;
    ASSERT_EQ(1u, logon.requests().size());
    EXPECT_EQ(c.expected, element(logon.requests()[0], "username"));
  }
}

// Follows a command that is not complete at invoke. Seven answers are scripted, one for invoke and
// six for status. Each status call must carry the session of the answer before it, a piece of the
// input in in3, and in in4 whether input is still open.
TEST_F(RcmdclientSessionTest, PollingForwardsInputAndWritesEachPiece) {
  FakeServer logon({logonResponse("logon", "tok")});
  std::vector<ScriptedResponse> script = {
      statusResponse("invoke", {.out = "", .sessionId = "s-1"}),
      statusResponse("status", {.out = std::string("a\0b", 3), .err = "\x80\xff", .sessionId = "s-2"})};
  // Waits long enough for the reader to see the end of input even on a busy machine.
  for (int i = 0; i < 4; ++i) script.push_back(statusResponse("status", {.pollPeriod = 300, .sessionId = "s-3"}));
  script.push_back(statusResponse("status", {.complete = true, .out = "end", .returnCode = 3, .sessionId = "s-3"}));
  FakeServer command(script);
  configure(logon.url("http", kLogonPath), command.url("http", kCommandPath));
  ProgramRun run = client({"--pass", "p"});
  // Length 8 keeps the zero byte in the middle. With the two bytes above 0x7F it shows that input
  // is forwarded as bytes, not as text.
  const std::string input("in\0put\x80\xff", 8);
  run.stdinData = input;
  ProgramResult result = testsupport::runProgram(run);
  EXPECT_EQ(3, result.status);
  // The pieces "", "a\0b" and "end" are joined with nothing between them: six bytes, the zero byte
  // included.
  EXPECT_EQ(std::string("a\0bend", 6), result.out);
  EXPECT_EQ("\x80\xff", result.err);

  std::vector<std::string> statuses = command.requests();
  ASSERT_EQ(7u, statuses.size());
  // Drops the invoke request, so that index 0 is the first status call, which must use the session
  // s-1 that invoke returned.
  statuses.erase(statuses.begin());
  std::string forwarded;
  bool ended = false;
  for (size_t i = 0; i < statuses.size(); ++i) {
    const std::string in3 = element(statuses[i], "in3").value_or("<none>");
    EXPECT_EQ(i == 0 ? "s-1" : i == 1 ? "s-2" : "s-3", element(statuses[i], "in1")) << "each result's session";
    // Tested before in4 is looked at, because the call that first reports the end of input may
    // itself still bring the last bytes.
    if (ended) {
      EXPECT_EQ("", in3) << "nothing is sent after the end of input";
    }
    forwarded += unbase64(in3);
    const std::string in4 = element(statuses[i], "in4").value_or("");
    if (in4 == "false") ended = true;
    // Once in4 has been "false" it has to stay so: ended is not reset, and a later "true" fails
    // here. A missing in4 fails as well.
    EXPECT_EQ(ended ? "false" : "true", in4);
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(input, forwarded);
}

// A failed call makes the client return -1, which the system reports as 255. Output received
// before the failure stays, as the "x" before the panic line shows. For a failed status call the
// fault's text is printed while input is open; after the end of input the panic line stands alone.
TEST_F(RcmdclientSessionTest, FailedCallsEndWithMinusOne) {
  struct Case {
    const char* name;
    std::vector<ScriptedResponse> script;
    bool stdinOpen;
    std::string out;
  } cases[] = {
      {"invoke fault", {fault("Command refused")}, false, "There was a problem invoking the command, Command refused\n"},
      {"no status record",
       {{.body = rcmd_soap::commandResponse("invoke", "<invokeReturn xsi:nil=\"true\"/>")}},
       false,
       "There was a problem invoking the command, The server's response carries no command status\n"},
      {"status fault, input open",
       {statusResponse("invoke", {.out = "x"}), fault("Gone")},
       true,
       "xPanic: Possibly lost connection to server\nGone\n"},
      {"status fault after the end of input",
       {statusResponse("invoke", {}), statusResponse("status", {.pollPeriod = 500}),
        statusResponse("status", {.pollPeriod = 0}), fault("Gone")},
       false,
       "Panic: Possibly lost connection to server\n"},
  };
  // In the last row the poll period of 500 gives the client's reader time to see the end of input
  // before the fault arrives; without that wait the fault's text could be printed too.
  for (const Case& c : cases) {
    FakeServer logon({logonResponse("logon", "tok")});
    FakeServer command(c.script);
    configure(logon.url("http", kLogonPath), command.url("http", kCommandPath));
    ProgramRun run = client({"--pass", "p"});
    // Empty but open input: the reader gets neither a byte nor an end, so the client still counts
    // input as open when the fault comes.
    if (c.stdinOpen) {
      run.stdinData = "";
      run.stdinStaysOpen = true;
    }
    ProgramResult result = testsupport::runProgram(run);
    EXPECT_EQ(255, result.status) << c.name;
    EXPECT_EQ(c.out, result.out) << c.name;
  }
}

// Answers that are broken in one value must fail the call with a reason. The first row shows the
// danger: complete is true and the return code cannot be read, so filling in a 0 would report a
// success the server did not state.
TEST_F(RcmdclientSessionTest, HostileResponsesFailTheCallNeverMakingUpAResult) {
  // Builds a status record from raw child elements, so that values can be replaced by href
  // references to other elements. What is passed as after goes outside the record, to cover
  // references that point beyond it.
  const auto record = [](const std::string& operation, const std::string& children, const std::string& after = "") {
    return ScriptedResponse{.body = rcmd_soap::commandResponse(
                                operation, rcmd_soap::recordElement(operation + "Return", children), after)};
  };
  // The body is 17 bytes long, and the length header contradicts it. The expected messages speak
  // of the length and not of status 404, so the length is judged first.
  const auto badLength = [](const char* length) {
    return ScriptedResponse{.status = 404,
                            .body = "<html>gone</html>",
                            .headers = {{"Content-Type", "text/html"}, {"Content-Length", length}}};
  };
  const std::string invokeProblem = "There was a problem invoking the command, ";
  struct Case {
    const char* name;
    std::vector<ScriptedResponse> script;
    std::string out;
  } cases[] = {
      {"return code referring to an empty element",
       {record("invoke", "<complete>true</complete><returnCode href=\"#b\"/><oe id=\"b\"/>")},
       invokeProblem + "The status record element 'returnCode' refers to a value that could not be read (id 'b')\n"},
      {"poll period referring to an empty element",
       {record("invoke", "<sessionId>s-1</sessionId><pollPeriod href=\"#b\"/>", "<oe id=\"b\"/>")},
       invokeProblem + "The status record element 'pollPeriod' refers to a value that could not be read (id 'b')\n"},
      {"status whose outOpen refers to an empty element",
       {statusResponse("invoke", {}), record("status", "<outOpen href=\"#b\"/><oe id=\"b\"/>")},
       "Panic: Possibly lost connection to server\n"
       "The status record element 'outOpen' refers to a value that could not be read (id 'b')\n"},
      {"id given twice",
       {record("invoke", "<complete>true</complete><returnCode href=\"#b\"/><oe id=\"b\">1</oe><oe id=\"b\">2</oe>")},
       invokeProblem + "The server's response gives the id 'b' to more than one element\n"},
      {"negative Content-Length",
       {badLength("-447")},
       invokeProblem + "The Content-Length of the server's response is not a byte count\n"},
      {"absurd Content-Length",
       {badLength("8198552921648689607")},
       invokeProblem + "The Content-Length of the server's response is above the client's limit of 67108864 bytes\n"},
  };
  for (const Case& c : cases) {
    // Repeats each case with fresh servers, so that a result which changes from one run to the
    // next shows up.
    for (int run = 0; run < 3; ++run) {
      FakeServer logon({logonResponse("logon", "tok")});
      FakeServer command(c.script);
      configure(logon.url("http", kLogonPath), command.url("http", kCommandPath));
      ProgramRun program = client({"--pass", "p"});
      program.stdinData = "";
      // Keeps input open, since the panic line is followed by its reason just in that state, and
      // the row about outOpen expects the reason.
      program.stdinStaysOpen = true;
      ProgramResult result = testsupport::runProgram(program);
      EXPECT_EQ(255, result.status) << c.name;
      EXPECT_EQ(c.out, result.out) << c.name;
      EXPECT_EQ("", result.err) << c.name;
    }
  }

  // The logon service's response is checked the same way.
  FakeServer logon({badLength("-447")});
  FakeServer command({statusResponse("invoke", {.complete = true})});
  configure(logon.url("http", kLogonPath), command.url("http", kCommandPath));
  ProgramResult result = testsupport::runProgram(client({"--pass", "p"}));
  EXPECT_EQ(255, result.status);
  EXPECT_EQ(kConnectionProblem, result.out);
  EXPECT_TRUE(command.requests().empty());
}

// Different causes, one text. An empty token counts as a failed logon even though the call itself
// succeeded. Without server_cert.pem an extra line precedes the text. The command server is ready
// to answer with success, so a client that went on regardless would be noticed.
TEST_F(RcmdclientSessionTest, LogonFailuresPrintTheConnectionProblem) {
  const ServerTls otherHost = tlsFor("otherhost");
  const ServerTls rightHost = tlsFor("127.0.0.1");
  struct Case {
    const char* name;
    const ServerTls* tls;
    ScriptedResponse response;
    bool removeCertificates;
    std::string out;
  } cases[] = {
      {"certificate of another host", &otherHost, logonResponse("logon", "tok"), false, kConnectionProblem},
      {"empty token", &rightHost, logonResponse("logon", ""), false, kConnectionProblem},
      {"logon fault", &rightHost, fault("Bad password"), false, kConnectionProblem},
      {"no server_cert.pem", &rightHost, logonResponse("logon", "tok"), true,
       std::string(" There was an error in CLIClientLogon constructor\n") + kConnectionProblem},
  };
  for (const Case& c : cases) {
    // Puts back what an earlier row removed, so that the rows do not depend on their order.
    SetUp();
    if (c.removeCertificates) std::filesystem::remove(dir_.file("bin/server_cert.pem"));
    FakeServer logon({c.response}, c.tls);
    FakeServer command({statusResponse("invoke", {.complete = true})});
    configure(logon.url("https", kLogonPath), command.url("http", kCommandPath));
    ProgramResult result = testsupport::runProgram(client({"--pass", "s3cret"}));
    EXPECT_EQ(255, result.status) << c.name;
    EXPECT_EQ(c.out, result.out) << c.name;
    EXPECT_TRUE(command.requests().empty()) << c.name;
    if (c.removeCertificates) {
      EXPECT_TRUE(logon.requests().empty()) << "the default endpoint stays: " << c.name;
    }
  }
}

// Configurations that name no usable endpoint, for either service.
struct BrokenEndpoint {
  const char* name;
  std::optional<std::string> url;  // nothing: no entry for the service at all
};
// "No entry" leaves the line out of the configuration, while "empty value" writes it with nothing
// after the equals sign. The ftp row points at a server that really listens, so a client that
// ignored the scheme would leave a request there.
const BrokenEndpoint kBrokenEndpoints[] = {
    {"no entry", std::nullopt},      {"empty value", ""}, {"no host", "http:///x"},
    {"user part and no host", "http://ann@"}, {"ftp", "ftp://127.0.0.1:%d/x"},
};

// url with %d replaced by port.
std::string withPort(const std::string& url, int port) {
  const size_t at = url.find("%d");
  return at == std::string::npos ? url : url.substr(0, at) + std::to_string(port) + url.substr(at + 2);
}

TEST_F(RcmdclientSessionTest, AnEndpointWithoutAHostIsNeverCalledNorAnsweredFromStandardInput) {
  // What the client would take for the server's answer if it read standard input as one.
  const std::string madeUpAnswer = [] {
    // The return code 42 and the output "forged" occur in no other script of this test, so either
    // one in the result would give away that standard input was taken for the server.
    const std::string body = statusResponse("invoke", {.complete = true, .out = "forged", .returnCode = 42}).body;
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  }();
  // Breaks one service at a time while the other has a working URL, for each of the five
  // endpoints. The failure can then be put down to the broken one.
  for (bool logonBroken : {true, false}) {
    for (const BrokenEndpoint& c : kBrokenEndpoints) {
      const std::string name = std::string(logonBroken ? "logon service, " : "command service, ") + c.name;
      FakeServer logon({logonResponse("logon", "tok-secret")});
      FakeServer command({statusResponse("invoke", {.complete = true})});
      FakeServer broken({statusResponse("invoke", {.complete = true}), logonResponse("logon", "tok-secret")});
      const std::string good = logonBroken ? command.url("http", kCommandPath) : logon.url("http", kLogonPath);
      std::string config = std::string("cms=127.0.0.1\n") + (logonBroken ? "clifserviceurl=" : "qvpimainurl=") + good + "\n";
      if (c.url) config += (logonBroken ? "qvpimainurl=" : "clifserviceurl=") + withPort(*c.url, broken.port()) + "\n";
      testsupport::writeFile(dir_.file("bin/CLIClientConfig.cfg"), config);
      ProgramRun run = client({"--pass", "pw-secret"});
      run.stdinData = madeUpAnswer;
      run.stdinStaysOpen = true;
      ProgramResult result = testsupport::runProgram(run);
      EXPECT_EQ(255, result.status) << name;
      EXPECT_EQ(logonBroken ? std::string(kConnectionProblem)
                            : "There was a problem invoking the command, The endpoint is not an http:// or https:// URL "
                              "with a host\n",
                result.out)
          << name;
      EXPECT_EQ("", result.err) << name;
      EXPECT_TRUE(broken.requests().empty()) << name;
      EXPECT_TRUE(command.requests().empty()) << name;
      // With a broken command endpoint the logon still takes place, once, and the failure comes at
      // invoke. With a broken logon endpoint neither server hears from the client.
      EXPECT_EQ(logonBroken ? 0u : 1u, logon.requests().size()) << name;
    }
  }
  // A configuration file with nothing in it names neither service.
  testsupport::writeFile(dir_.file("bin/CLIClientConfig.cfg"), "");
  ProgramRun run = client({"--pass", "pw-secret"});
  run.stdinData = madeUpAnswer;
  ProgramResult result = testsupport::runProgram(run);
  EXPECT_EQ(255, result.status);
  EXPECT_EQ(kConnectionProblem, result.out);
  EXPECT_EQ("", result.err);
}

TEST_F(RcmdclientSessionTest, AKeyFileThatCannotBeAKeyFailsTheLogonQuietly) {
  const std::string keyPath = dir_.file("cms/.rconfig.server");
  const auto asDirectory = [&] { testsupport::makeDirectories(keyPath); };
  // The file claims 1ULL << 40 bytes, 1 TiB, without data having been written to it. A client that
  // tried to load it whole would run out of memory, which is why the test also asks whether the
  // process exited by itself.
  const auto asHugeSparseFile = [&] {
    testsupport::writeFile(keyPath, "");
    std::filesystem::resize_file(keyPath, 1ULL << 40);
  };
  // Wrapping both lambdas in std::function gives them one type, which the braced list needs.
  for (const auto& make : {std::function<void()>(asDirectory), std::function<void()>(asHugeSparseFile)}) {
    // The first pass leaves a directory at keyPath, and the second could not create a file of the
    // same name over it.
    std::filesystem::remove_all(dir_.file("cms"));
    make();
    FakeServer logon({logonResponse("getCMSConfigPath", dir_.file("cms")), logonResponse("logonAsRoot", "tok")});
    FakeServer command({statusResponse("invoke", {.complete = true})});
    configure(logon.url("http", kLogonPath), command.url("http", kCommandPath));
    ProgramResult result = testsupport::runProgram(client({}));
    EXPECT_TRUE(result.exited) << "signal " << result.signal;
    EXPECT_EQ(255, result.status);
    EXPECT_EQ(kConnectionProblem, result.out);
    EXPECT_EQ("", result.err);
    // The one request is getCMSConfigPath. The answer to logonAsRoot is scripted but must stay
    // unused.
    EXPECT_EQ(1u, logon.requests().size()) << "no logon without a key";
    EXPECT_TRUE(command.requests().empty());
  }
}

// Relies on main() filling closed standard descriptors before a socket is opened. Otherwise the
// input reader could swallow part of an answer and forward it; instead each of the three status
// calls must have an in3 that is present and empty.
TEST_F(RcmdclientSessionTest, AClosedStandardInputReadsAsAnEmptyOne) {
  // The socket of the first call must not take standard input's place: each run completes.
  for (int i = 0; i < 5; ++i) {
    FakeServer logon({logonResponse("logon", "tok")});
    FakeServer command({statusResponse("invoke", {.out = "a"}), statusResponse("status", {.out = "b"}),
                        statusResponse("status", {.out = "c"}),
                        statusResponse("status", {.complete = true, .out = "d", .returnCode = 5})});
    configure(logon.url("http", kLogonPath), command.url("http", kCommandPath));
    ProgramRun run = client({"--pass", "p"});
    run.stdinClosed = true;
    ProgramResult result = testsupport::runProgram(run);
    EXPECT_EQ(5, result.status) << "run " << i << ": " << result.out;
    EXPECT_EQ("abcd", result.out) << "run " << i;
    const std::vector<std::string> calls = command.requests();
    ASSERT_EQ(4u, calls.size()) << "run " << i;
    for (size_t call = 1; call < calls.size(); ++call) EXPECT_EQ("", element(calls[call], "in3")) << "run " << i;
  }
}

// The return code 6 can come back only if the https logon succeeded, so it proves both points: a
// match in the subjectAltName is enough, and randomfile may be absent.
TEST_F(RcmdclientSessionTest, AHostNamedByTheAltNameAndAMissingRandomFileStillLogOn) {
  struct Case {
    const char* name;
    const char* certificate;
    bool randomFile;
  } cases[] = {{"host only in the subjectAltName", "altname-only", true},
               {"no randomfile", "127.0.0.1", false}};
  for (const Case& c : cases) {
    SetUp();
    if (!c.randomFile) std::filesystem::remove(dir_.file("bin/randomfile"));
    const ServerTls tls = tlsFor(c.certificate);
    FakeServer logon({logonResponse("logon", "tok")}, &tls);
    FakeServer command({statusResponse("invoke", {.complete = true, .returnCode = 6})});
    configure(logon.url("https", kLogonPath), command.url("http", kCommandPath));
    ProgramResult result = testsupport::runProgram(client({"--pass", "p"}));
    EXPECT_EQ(6, result.status) << c.name << ": " << result.out;
    EXPECT_EQ(1u, logon.requests().size()) << c.name << ": the configured endpoint, not the default one";
  }
}

// Searches the output for trace lines instead of comparing all of it, as the debug program adds
// its trace to the command's output. Of the token "tok-secret" just its length, 10, may be shown.
// Token and password are looked for in both streams.
TEST_F(RcmdclientSessionTest, TheDebugBuildTellsWhatItDoesButNoSecret) {
  FakeServer logon({logonResponse("logon", "tok-secret")});
  FakeServer command({statusResponse("invoke", {.complete = true, .out = "o", .returnCode = 4})});
  configure(logon.url("http", kLogonPath), command.url("http", kCommandPath));
  ProgramResult result = testsupport::runProgram(client({"--pass", "pw-secret"}, "rcmdclient_debug"));
  EXPECT_EQ(4, result.status);
  EXPECT_NE(std::string::npos, result.out.find("++++++++++++CLIClientLogon::getLogonToken(user,passwd) ++++++++++ \n"));
  EXPECT_NE(std::string::npos, result.out.find("LogonToken =<10 characters, not shown>\n"));
  EXPECT_NE(std::string::npos, result.out.find("++++++++++++CLIClientInvoke::invoke()+++++++++++++++++++++\n"));
  EXPECT_NE(std::string::npos, result.out.find("      sessID=s-1\n      retCode=4\n      complete=true\n"));
  EXPECT_EQ(std::string::npos, (result.out + result.err).find("tok-secret"));
  EXPECT_EQ(std::string::npos, (result.out + result.err).find("pw-secret"));
}

// The period arrives as a 64-bit number. A negative one becomes 0, and one that is too large
// becomes the largest 32-bit int. Plain truncation would be wrong without any sign of it: the low
// 32 bits of 1LL << 40 are 0, which would turn a very long wait into none.
TEST(ClampPollPeriod, KeepsTheWaitWithinWhatTheClientHolds) {
  EXPECT_EQ(0, clampPollPeriod(-5));
  EXPECT_EQ(250, clampPollPeriod(250));
  EXPECT_EQ(2147483647, clampPollPeriod(1LL << 40));
}

}  // namespace
}  // namespace rcmdclient
