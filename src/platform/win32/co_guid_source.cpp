#include "platform/win32/co_guid_source.h"

#include <objbase.h>

#include <algorithm>

namespace tavimora::win32 {

// CoCreateGuid needs no COM apartment, so no CoInitialize/CoUninitialize pair goes around it:
// on a thread whose apartment is of another kind, that pair would undo an initialisation that
// is not ours.
std::optional<Guid> CoGuidSource::NewGuid() {
  GUID made{};
  if (FAILED(CoCreateGuid(&made))) return std::nullopt;
  Guid guid;
  guid.data1 = made.Data1;
  guid.data2 = made.Data2;
  guid.data3 = made.Data3;
  std::copy(std::begin(made.Data4), std::end(made.Data4), guid.data4.begin());
  return guid;
}

}  // namespace tavimora::win32
