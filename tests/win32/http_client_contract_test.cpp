/*
 * Runs the shared HTTP client contract suite against the WinHTTP client, held by each subject as
 * its client member.
 */
#include "contracts/http_client_contract.h"

#include "platform/win32/winhttp_client.h"

namespace tavimora::contracts {
namespace {

struct WinHttpSubject {
  win32::WinHttpClient client;
};

INSTANTIATE_TYPED_TEST_SUITE_P(WinHttp, HttpClientContract, WinHttpSubject);

}  // namespace
}  // namespace tavimora::contracts
