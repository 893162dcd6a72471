/*
 * Sends blocking HTTP requests through one libcurl handle that the client owns and reuses. The
 * constructor creates the handle; request sets its options afresh, runs the transfer and sorts the
 * outcome into a status or a kind of failure. During the transfer libcurl calls write and
 * progress, which reach the client through the registered pointer. They share _sink and _tooLarge
 * with request, so a client can run only one request at a time. allowedServerUrl and
 * escapePathSegment use none of this state.
 */
#include "platform/http/HttpClient.h"

#include "platform/http/internal/CurlLibrary.h"

namespace cr {
namespace {

bool loopbackHost(std::string host) {
  // IPv6 hosts stand in square brackets in a URL, so "[::1]" is stripped to match "::1".
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host == "localhost" || host == "::1") return true;
  // 127.0.0.0/8 in dotted-quad form only (no "127.1" shorthands, no names that start with 127.).
  int parts = 0, value = -1;
  // Runs one step past the last character so that the end closes the final number just as a dot
  // does. A value of -1 means no digit yet, which rejects "127..0.1" and a trailing dot.
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '.') {
      if (value < 0 || value > 255) return false;
      if (parts == 0 && value != 127) return false;
      ++parts;
      value = -1;
    } else if (host[i] >= '0' && host[i] <= '9') {
      value = (value < 0 ? 0 : value * 10) + (host[i] - '0');
      // Checking after each digit also stops a long run of digits from overflowing value.
      if (value > 255) return false;
    } else {
      return false;
    }
  }
  return parts == 4;
}

}  // namespace

HttpClient::HttpClient(Limits limits, const std::atomic<bool>* abort) : _limits(limits), _abort(abort) {
  if (const CurlLibrary* curl = CurlLibrary::get()) _curl = curl->easy_init();
}

HttpClient::~HttpClient() {
  if (_curl) CurlLibrary::get()->easy_cleanup(static_cast<CURL*>(_curl));
}

bool HttpClient::allowedServerUrl(const std::string& url, std::string* why) {
  auto refuse = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  const CurlLibrary* curl = CurlLibrary::get();
  if (!curl) return refuse("libcurl cannot be loaded");
  CURLU* u = curl->url();
  if (!u) return refuse("out of memory");
  // Both start null because the checks below stop at the first failure, and the pointers are
  // tested and freed either way.
  char* scheme = nullptr;
  char* host = nullptr;
  bool ok = curl->url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
            curl->url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl->url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK;
  std::string s = scheme ? scheme : "", h = host ? host : "";
  curl->free(scheme);
  curl->free(host);
  curl->url_cleanup(u);
  if (!ok) return refuse("not a URL");
  // https is accepted for any host; plain http must also pass the loopback test.
  if (s == "https") return true;
  if (s != "http") return refuse("only http and https servers are spoken to");
  if (!loopbackHost(h)) return refuse("plain http only to this computer (localhost, 127.x.x.x, ::1); use https");
  return true;
}

std::string HttpClient::escapePathSegment(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes keep the shift within the table's 16 digits for non-ASCII text too. "a/b."
  // becomes "a%2Fb%2E".
  for (unsigned char c : s) {
    // '.' too: a name "." or ".." would otherwise be a dot segment a URL parser removes.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// A nonzero result makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which request reports as
// Aborted. Without an abort flag the transfer runs on.
int HttpClient::progress(void* self, long long, long long, long long, long long) {
  auto* client = static_cast<HttpClient*>(self);
  return client->_abort && client->_abort->load() ? 1 : 0;
}

std::size_t HttpClient::write(char* data, std::size_t size, std::size_t count, void* self) {
  auto* client = static_cast<HttpClient*>(self);
  const std::size_t n = size * count;
  // Tested before appending, so the body never exceeds the limit. With 90 bytes held and a limit
  // of 100, a chunk of 10 fits and one of 11 ends the transfer.
  if (client->_sink->size() + n > client->_limits.maxResponseBytes) {
    client->_tooLarge = true;
    return 0;  // ends the transfer
  }
  client->_sink->append(data, n);
  return n;
}

HttpResponse HttpClient::request(const std::string& method, const std::string& url,
                                 const std::vector<std::string>& headers, const std::string& body,
                                 std::chrono::milliseconds requestTimeout) {
  HttpResponse r;
  CURL* c = static_cast<CURL*>(_curl);
  const CurlLibrary* curl = CurlLibrary::get();
  if (!c) {
    r.failure = HttpResponse::Failure::Transport;
    r.error = "libcurl could not start";
    return r;
  }
  curl->easy_reset(c);  // keeps the connection cache, forgets the last request's options
  curl_slist* list = nullptr;
  for (const std::string& h : headers) list = curl->slist_append(list, h.c_str());
  if (!body.empty() || method != "GET") list = curl->slist_append(list, "Content-Type: application/json");
  list = curl->slist_append(list, "Expect:");  // no 100-continue round trip before a body
  char error[CURL_ERROR_SIZE] = {0};
  curl->easy_setopt(c, CURLOPT_URL, url.c_str());
  curl->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect comes back to the caller as its 3xx status; the transfer does not move on to the
  // new address.
  curl->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // timeouts without SIGALRM: we run on a worker thread
  curl->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(_limits.connectTimeout.count()));
  // A zero or negative timeout selects the client's default.
  const auto limit = requestTimeout.count() > 0 ? requestTimeout : _limits.requestTimeout;
  curl->easy_setopt(c, CURLOPT_TIMEOUT_MS, long(limit.count()));
  curl->easy_setopt(c, CURLOPT_HTTPHEADER, list);
  curl->easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  curl->easy_setopt(c, CURLOPT_USERAGENT, "carpet-rally");
  curl->easy_setopt(c, CURLOPT_WRITEFUNCTION, &HttpClient::write);
  curl->easy_setopt(c, CURLOPT_WRITEDATA, this);
  // libcurl calls the progress function only with this set to 0; otherwise the abort flag would go
  // unnoticed.
  curl->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &HttpClient::progress);
  curl->easy_setopt(c, CURLOPT_XFERINFODATA, this);
  if (method == "POST" || method == "PUT") {
    // libcurl does not copy these bytes, so body must live until easy_perform returns. The
    // explicit size lets it contain zero bytes. Setting the fields selects POST, and for PUT only
    // the verb is replaced.
    curl->easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl->easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    if (method == "PUT") curl->easy_setopt(c, CURLOPT_CUSTOMREQUEST, "PUT");
  }
  _sink = &r.body;
  _tooLarge = false;
  const CURLcode code = curl->easy_perform(c);
  _sink = nullptr;
  // The header list is freed only now because libcurl reads it during the transfer.
  curl->slist_free_all(list);
  // An HTTP error such as 404 still counts as a completed transfer, so callers must look at status
  // as well as failure.
  if (code == CURLE_OK) {
    curl->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    return r;
  }
  // Drops whatever arrived before the failure, so a partial body is not taken for a whole one.
  r.body.clear();
  r.error = error[0] ? error : curl->easy_strerror(code);
  // Tested first because libcurl reports the refused write as a general write error, which would
  // otherwise end up as Transport.
  if (_tooLarge) r.failure = HttpResponse::Failure::TooLarge;
  else if (code == CURLE_OPERATION_TIMEDOUT) r.failure = HttpResponse::Failure::Timeout;
  else if (code == CURLE_ABORTED_BY_CALLBACK) r.failure = HttpResponse::Failure::Aborted;
  else r.failure = HttpResponse::Failure::Transport;
  return r;
}

}  // namespace cr
