/*
 * Turns an absolute http or https address into a GET request and fetches its body. MakeGetRequest
 * rejects spaces and control bytes anywhere, matches the scheme without regard to case, splits the
 * authority off at the first "/", "?" or "#", checks host and port through SplitAuthority, and
 * escapes the path and query after dropping the fragment. FetchBody chains MakeGetRequest, the
 * client's Get and the 2xx check, so every failure reaches its caller as nullopt.
 */
#include "online/http_request.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tavimora {
namespace {

// Space, every C0 control and DEL; bytes from 0x80 up pass here, to be escaped in the target or
// refused in the host.
bool CannotGoInARequestLine(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7F;
}

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// What a request target holds as it is: the unreserved characters, the delimiters of a path
// and query, and "%" of the escapes that are there already.
bool StaysInTarget(char c) {
  return IsAsciiLetterOrDigit(c) ||
         std::string_view("-._~!$&'()*+,;=:@/?%").find(c) != std::string_view::npos;
}

std::string EscapeTarget(std::string_view path_and_query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string target;
  for (const char c : path_and_query) {
    if (StaysInTarget(c)) {
      target += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      // Upper-case hex of the byte's two halves: byte 0xE4 becomes "%E4", a double quote "%22".
      target += {'%', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  // No path, or a target starting at "?", gets the root: "?a=1" becomes "/?a=1".
  if (target.empty() || target.front() != '/') target.insert(0, "/");
  return target;
}

bool IsHostName(std::string_view host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
    return IsAsciiLetterOrDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
  });
}

bool IsBracketedIpv6(std::string_view host) {
  return host.size() > 2 && host.front() == '[' && host.back() == ']' &&
         std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
           return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
         });
}

std::optional<std::uint16_t> ParsePort(std::string_view digits) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // At most five digits, all of them consumed: "65536", "0" and "80x" fail, "00080" reads as 80.
  if (digits.empty() || digits.size() > 5 || error != std::errc() ||
      end != digits.data() + digits.size() || value == 0 || value > 65535) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

// Fills host and port from "host[:port]"; false when either cannot be used.
bool SplitAuthority(std::string_view authority, HttpRequest& request) {
  // The caller never passes an empty authority. A missing "]" makes find return npos, and npos + 1
  // wraps to 0; an authority starting with ":" also gives 0; without ":" the whole authority is
  // the host.
  const auto host_end = authority.front() == '[' ? authority.find(']') + 1 : authority.find(':');
  if (host_end == 0) return false;  // "[" without its "]"
  const std::string_view host = authority.substr(0, host_end);
  if (!IsHostName(host) && !IsBracketedIpv6(host)) return false;
  request.host = host;
  // The scheme's default, replaced only when a valid ":port" follows.
  request.port = request.secure ? 443 : 80;
  if (host_end >= authority.size()) return true;
  // After a bracketed address only ":" may follow, so "[::1]x" is refused.
  if (authority[host_end] != ':') return false;
  const auto port = ParsePort(authority.substr(host_end + 1));
  if (!port) return false;
  request.port = *port;
  return true;
}

bool SchemeIs(std::string_view scheme, std::string_view expected) {
  // Lengths must match and only the URL's side is lowered, so "HTTPS" matches "https" but "httpsx"
  // does not.
  return std::equal(
      scheme.begin(), scheme.end(), expected.begin(), expected.end(),
      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

std::optional<HttpRequest> MakeGetRequest(std::string_view url) {
  if (std::any_of(url.begin(), url.end(), CannotGoInARequestLine)) return std::nullopt;
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return std::nullopt;
  const std::string_view scheme = url.substr(0, scheme_end);
  HttpRequest request;
  request.secure = SchemeIs(scheme, "https");
  if (!request.secure && !SchemeIs(scheme, "http")) return std::nullopt;

  const std::string_view rest = url.substr(scheme_end + 3);
  // find_first_of returns npos when nothing follows the host; the minimum then makes the whole
  // rest the authority.
  const auto authority_end = std::min(rest.find_first_of("/?#"), rest.size());
  if (authority_end == 0 || !SplitAuthority(rest.substr(0, authority_end), request)) {
    return std::nullopt;
  }
  const std::string_view path_and_query = rest.substr(authority_end);
  request.target = EscapeTarget(path_and_query.substr(0, path_and_query.find('#')));
  request.headers = {{"Accept", kAcceptHeader}, {"User-Agent", kUserAgentHeader}};
  return request;
}

bool IsSuccessStatus(int status) {
  return status >= 200 && status < 300;
}

std::optional<std::string> FetchBody(HttpClient& http, std::string_view url,
                                     const HttpLimits& limits) {
  const auto request = MakeGetRequest(url);
  if (!request) return std::nullopt;
  auto answer = http.Get(*request, limits);
  if (!answer || !IsSuccessStatus(answer->status)) return std::nullopt;
  return std::move(answer->body);
}

}  // namespace tavimora
