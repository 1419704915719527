#include "platform/win32/winhttp_client.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace tavimora::win32 {
namespace {

using InternetHandle = UniqueHandle<HINTERNET, WinHttpCloseHandle>;

// The host as WinHTTP takes it: an IPv6 address without its brackets.
std::wstring ServerName(const std::string& host) {
  const bool bracketed = host.size() > 2 && host.front() == '[' && host.back() == ']';
  return Utf8ToWide(bracketed ? host.substr(1, host.size() - 2) : host);
}

bool AddHeaders(HINTERNET request, const HttpRequest& wanted) {
  std::wstring lines;
  for (const auto& [name, value] : wanted.headers)
    lines += Utf8ToWide(name + ": " + value + "\r\n");
  return lines.empty() ||
         WinHttpAddRequestHeaders(request, lines.c_str(), static_cast<DWORD>(lines.size()),
                                  WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
}

// WinHTTP knows no limit for a whole request, only for each wait. Every wait gets the
// smaller of its own limit and what is left of the whole, so the request ends in time
// however the server spreads its bytes.
class Deadline {
 public:
  explicit Deadline(std::chrono::milliseconds total)
      : end_(std::chrono::steady_clock::now() + total) {}

  // Milliseconds for the next wait; 0 when the time is up (WinHTTP reads 0 as "no limit",
  // so callers stop instead of passing it on).
  int Left(std::chrono::milliseconds wait_limit) const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end_ - std::chrono::steady_clock::now());
    const auto wait = std::min(left, wait_limit);
    return wait.count() > 0 ? static_cast<int>(std::min<long long>(wait.count(), INT_MAX)) : 0;
  }

 private:
  std::chrono::steady_clock::time_point end_;
};

bool SetDword(HINTERNET handle, DWORD option, DWORD value) {
  return WinHttpSetOption(handle, option, &value, sizeof value);
}

std::optional<std::string> ReadBody(HINTERNET request, const Deadline& deadline,
                                    const HttpLimits& limits) {
  std::string body;
  for (;;) {
    const int wait = deadline.Left(limits.read);
    if (wait == 0 || !SetDword(request, WINHTTP_OPTION_RECEIVE_TIMEOUT, DWORD(wait))) {
      return std::nullopt;
    }
    DWORD available = 0;
    if (!WinHttpQueryDataAvailable(request, &available)) return std::nullopt;
    if (available == 0) return body;
    if (available > limits.max_body - body.size()) return std::nullopt;
    const std::size_t before = body.size();
    body.resize(before + available);
    DWORD read = 0;
    if (!WinHttpReadData(request, body.data() + before, available, &read)) return std::nullopt;
    body.resize(before + read);
    if (read == 0) return body;
  }
}

}  // namespace

std::optional<HttpAnswer> WinHttpClient::Get(const HttpRequest& wanted, const HttpLimits& limits) {
  const Deadline deadline(limits.total);
  // No agent of WinHTTP's own: the request's headers name the agent.
  const InternetHandle session(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                           WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return std::nullopt;
  const InternetHandle connection(
      WinHttpConnect(session.get(), ServerName(wanted.host).c_str(), wanted.port, 0));
  if (!connection) return std::nullopt;
  // The target is escaped already: WinHTTP is to send it as it stands.
  const DWORD flags = (wanted.secure ? WINHTTP_FLAG_SECURE : 0) | WINHTTP_FLAG_ESCAPE_DISABLE |
                      WINHTTP_FLAG_ESCAPE_DISABLE_QUERY;
  const InternetHandle request(
      WinHttpOpenRequest(connection.get(), L"GET", Utf8ToWide(wanted.target).c_str(), nullptr,
                         WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
  if (!request || !AddHeaders(request.get(), wanted)) return std::nullopt;

  // The head of the answer counts as one wait: WinHTTP applies no per-receive limit while it
  // waits for the head (under Wine at least), only this one for the whole head.
  const int connect_wait = deadline.Left(limits.connect);
  const int read_wait = deadline.Left(limits.read);
  const int whole_wait = deadline.Left(limits.total);
  if (connect_wait == 0 || read_wait == 0 ||
      !WinHttpSetTimeouts(request.get(), whole_wait, connect_wait, read_wait, read_wait) ||
      !SetDword(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, DWORD(read_wait)) ||
      !SetDword(request.get(), WINHTTP_OPTION_REDIRECT_POLICY,
                WINHTTP_OPTION_REDIRECT_POLICY_NEVER) ||
      !SetDword(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_KEEP_ALIVE)) {
    return std::nullopt;
  }
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr)) {
    return std::nullopt;
  }
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  auto body = ReadBody(request.get(), deadline, limits);
  if (!body) return std::nullopt;
  return HttpAnswer{static_cast<int>(status), std::move(*body)};
}

}  // namespace tavimora::win32
