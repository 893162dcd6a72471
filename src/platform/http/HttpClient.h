#pragma once
// One HTTP connection's worth of libcurl for the game-services client: blocking requests made from
// one thread (the provider's worker), each bounded by a connect timeout and a whole-request
// timeout, with a body size cap on the answer. TLS certificates and host names are verified
// (libcurl's defaults, never turned off); redirects are not followed; only http and https are
// spoken. Nothing here logs a header: the Authorization header carries the player's token.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace cr {

struct HttpResponse {
  enum class Failure { None, Timeout, Transport, Aborted, TooLarge };
  Failure failure = Failure::None;
  long status = 0;  // the HTTP status when failure is None
  std::string body;
  std::string error;  // libcurl's reason for a failure (no secrets: it never includes headers)
  bool ok() const { return failure == Failure::None; }
};

class HttpClient {
 public:
  struct Limits {
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds requestTimeout{8000};  // the whole request, first byte to last
    std::size_t maxResponseBytes = 8u << 20;         // above a snapshot or a replay in base64
  };

  // abort: when it turns true an ongoing request ends at once (Failure::Aborted). May be null.
  explicit HttpClient(Limits limits, const std::atomic<bool>* abort = nullptr);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // method: "GET", "POST", "PUT". headers: "Name: value" lines. A body is sent as JSON.
  // requestTimeout: this request's own limit instead of the client's (0: the client's).
  HttpResponse request(const std::string& method, const std::string& url, const std::vector<std::string>& headers,
                       const std::string& body = {}, std::chrono::milliseconds requestTimeout = {});

  // Whether the game may talk to this server: https anywhere; plain http only to a loopback
  // address (localhost, 127.0.0.0/8, ::1), where nothing crosses a network to be read or changed.
  // False with the reason in `why`.
  static bool allowedServerUrl(const std::string& url, std::string* why);
  // "a b/c" -> "a%20b%2Fc": everything but letters, digits, '-', '_' and '~' escaped, so a name
  // can never add a path segment, a dot segment or a query to a URL.
  static std::string escapePathSegment(const std::string& s);

 private:
  static int progress(void* self, long long, long long, long long, long long);
  static std::size_t write(char* data, std::size_t size, std::size_t count, void* self);

  Limits _limits;
  const std::atomic<bool>* _abort;
  void* _curl = nullptr;  // CURL*, kept for connection reuse
  std::string* _sink = nullptr;
  bool _tooLarge = false;
};

}  // namespace cr
