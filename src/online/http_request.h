#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/http_client.h"

namespace tavimora {

// The headers every request of the program carries.
inline constexpr char kAcceptHeader[] = "text/html, */*";
inline constexpr char kUserAgentHeader[] = "Mozilla/3.0 (compatible; Indy Library)";

// The GET of an absolute http:// or https:// address, ready for the wire; nullopt for an
// address that cannot be sent: another scheme, no host or one with other characters than a
// host name or address may hold, a user part, a port outside 1 to 65535, or a space or
// control byte anywhere (it would end or split the request line). A missing path asks for
// "/"; the fragment is the reader's and is not sent. In the path and query, "%" escapes stay
// as they are (query values arrive escaped already) and every byte from 0x80 up and every
// other byte that a request target may not hold (" < > [ \ ] ^ ` { | }) goes out as %XX, so
// that no code page or client stands between the program's text and the server.
std::optional<HttpRequest> MakeGetRequest(std::string_view url);

// Only a 2xx answer counts; a redirect is not followed.
bool IsSuccessStatus(int status);

// The body of a successful answer to a GET of `url`; nullopt for an address that cannot be
// sent and for every failure.
std::optional<std::string> FetchBody(HttpClient& http, std::string_view url,
                                     const HttpLimits& limits);

}  // namespace tavimora
