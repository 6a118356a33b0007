/*
 * Has CoCreateGuid make the GUID and copies it field by field into the platform's structure.
 */
#include <objbase.h>

#include "platform/guid.h"
#include "platform/windows_files.h"  // kErrorGenFailure

namespace platform {

long createGuid(Guid* guid) {
  GUID made;
  const HRESULT result = CoCreateGuid(&made);
  // A failure whose code part is 0 would otherwise be returned as success.
  if (FAILED(result)) return HRESULT_CODE(result) != 0 ? static_cast<long>(HRESULT_CODE(result)) : kErrorGenFailure;
  guid->data1 = made.Data1;
  guid->data2 = made.Data2;
  guid->data3 = made.Data3;
  for (size_t i = 0; i < guid->data4.size(); ++i) guid->data4[i] = made.Data4[i];
  return kErrorSuccess;
}

}  // namespace platform
