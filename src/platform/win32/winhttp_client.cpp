#include "platform/win32/winhttp_client.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace tavimora::win32 {
namespace {

struct CloseInternetHandle {
  void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, CloseInternetHandle>;

struct RequestTarget {
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring path;  // path and query, sent as they are
  bool secure = false;
};

// The URL as it goes on the wire: bytes that cannot go into a request line make it unusable,
// since it is sent as given; bytes beyond ASCII go out percent-escaped, so that no code page
// stands between the program's text and the server.
std::optional<std::wstring> WireForm(const std::string& url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::wstring wire;
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return std::nullopt;
    if (byte < 0x80) {
      wire += static_cast<wchar_t>(byte);
    } else {
      wire += {L'%', static_cast<wchar_t>(kHex[byte >> 4]), static_cast<wchar_t>(kHex[byte & 15])};
    }
  }
  return wire;
}

std::optional<RequestTarget> SplitUrl(const std::string& url) {
  const auto wire = WireForm(url);
  if (!wire) return std::nullopt;
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = DWORD(-1);
  if (!WinHttpCrackUrl(wire->c_str(), 0, 0, &parts)) return std::nullopt;
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  if ((!secure && parts.nScheme != INTERNET_SCHEME_HTTP) || parts.dwHostNameLength == 0) {
    return std::nullopt;
  }
  RequestTarget target;
  target.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  target.port = parts.nPort;
  target.secure = secure;
  target.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  target.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (target.path.empty() || target.path.front() != L'/') target.path.insert(0, L"/");
  return target;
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

bool IsSuccess(DWORD status) {
  return status >= 200 && status < 300;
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

std::optional<std::string> WinHttpClient::Get(const std::string& url, const HttpLimits& limits) {
  const auto target = SplitUrl(url);
  if (!target) return std::nullopt;
  const Deadline deadline(limits.total);

  const InternetHandle session(WinHttpOpen(L"Mozilla/3.0 (compatible; Indy Library)",
                                           WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                           WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return std::nullopt;
  const InternetHandle connection(
      WinHttpConnect(session.get(), target->host.c_str(), target->port, 0));
  if (!connection) return std::nullopt;
  LPCWSTR accept[] = {L"text/html, */*", nullptr};
  const DWORD flags = (target->secure ? WINHTTP_FLAG_SECURE : 0) | WINHTTP_FLAG_ESCAPE_DISABLE |
                      WINHTTP_FLAG_ESCAPE_DISABLE_QUERY;  // query values arrive escaped already
  const InternetHandle request(WinHttpOpenRequest(connection.get(), L"GET", target->path.c_str(),
                                                  nullptr, WINHTTP_NO_REFERER, accept, flags));
  if (!request) return std::nullopt;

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
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX) ||
      !IsSuccess(status)) {
    return std::nullopt;
  }
  return ReadBody(request.get(), deadline, limits);
}

}  // namespace tavimora::win32
