// clifserviceSoapBinding, the proxy of the server's command service: invoke starts a
// command for a logon token holder, status passes on standard input and collects the next
// pieces of the command's output until it is complete.
//
// Operations of the ns5 namespace, SOAPAction "clifservice". A fresh proxy calls the default
// endpoint http://localhost:8080/jboss-net/services/clifservice. See soap_proxy.h for
// results and failures; the status records returned live in the proxy's context.
#ifndef QV_RCMD_SOAP_CLIFSERVICE_SOAP_BINDING_H_
#define QV_RCMD_SOAP_CLIFSERVICE_SOAP_BINDING_H_

#include <string>

#include "rcmd/soap/soap_proxy.h"
#include "rcmd/soap/soap_types.h"

class clifserviceSoapBinding : public rcmd_soap::SoapProxy {
 public:
  // The command service's default endpoint.
  static constexpr const char* kDefaultEndpoint =
      "http://localhost:8080/jboss-net/services/clifservice";

  // Creates the proxy with a gSOAP context of its own, aimed at the default endpoint.
  clifserviceSoapBinding();
  // Releases the context and everything gSOAP allocated in it.
  ~clifserviceSoapBinding() override;

  // Starts a command: in0 the logon token, in1 the user name, in2 the environment, in3 the
  // command's name and arguments. Stores the first status record in invokeReturn (null when
  // the response carries none).
  virtual int invoke(const std::string& in0, const std::string& in1, const ns3__Map* in2,
                     const ArrayOf_USCORExsd_USCOREstring* in3, ns1__clifstatus*& invokeReturn);
  // Asks for the state of a run: in0 the logon token, in1 the session identifier, in2 the
  // environment, in3 the standard-input bytes read since the last call, in4 whether standard
  // input is still open. Stores the status record in statusReturn (null when the response
  // carries none).
  virtual int status(const std::string& in0, const std::string& in1, const ns3__Map* in2,
                     xsd__base64Binary in3, bool in4, ns1__clifstatus*& statusReturn);

 private:
  // Makes the record's session identifier the client's one-byte text (see keepAsLatin1).
  bool keepSessionId(ns1__clifstatus* record);
};

#endif  // QV_RCMD_SOAP_CLIFSERVICE_SOAP_BINDING_H_
