// The fault of a failed call to one of the server's services, as the SOAP library reported
// it: what the client prints is the text; the code and the detail are kept for diagnosis.
#ifndef QV_RCMD_SOAP_FAULT_H_
#define QV_RCMD_SOAP_FAULT_H_

#include <string>

namespace rcmdclient {

struct SoapFault {
  std::string code;    // faultcode
  std::string text;    // faultstring
  std::string detail;  // detail; empty when the fault has none
};

}  // namespace rcmdclient

#endif  // QV_RCMD_SOAP_FAULT_H_
