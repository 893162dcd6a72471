#include "platform/http/internal/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "platform/core/Log.h"

namespace cr {
namespace {

// The ABI the headers describe: libcurl has kept this soname since 7.16.
constexpr const char* kCurlSoname = "libcurl.so.4";

template <typename F>
bool bind(void* lib, const char* name, F& out, std::string& missing) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  if (!out) missing += std::string(missing.empty() ? "" : ", ") + name;
  return out != nullptr;
}

const CurlLibrary* open() {
  void* lib = dlopen(kCurlSoname, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    log::warning(std::string("cannot open ") + kCurlSoname + " (" + (why ? why : "?") +
                 "): no services server can be reached");
    return nullptr;
  }
  static CurlLibrary c;
  std::string missing;
  bind(lib, "curl_global_init", c.global_init, missing);
  bind(lib, "curl_easy_init", c.easy_init, missing);
  bind(lib, "curl_easy_cleanup", c.easy_cleanup, missing);
  bind(lib, "curl_easy_reset", c.easy_reset, missing);
  bind(lib, "curl_easy_setopt", c.easy_setopt, missing);
  bind(lib, "curl_easy_perform", c.easy_perform, missing);
  bind(lib, "curl_easy_getinfo", c.easy_getinfo, missing);
  bind(lib, "curl_easy_strerror", c.easy_strerror, missing);
  bind(lib, "curl_slist_append", c.slist_append, missing);
  bind(lib, "curl_slist_free_all", c.slist_free_all, missing);
  bind(lib, "curl_url", c.url, missing);
  bind(lib, "curl_url_cleanup", c.url_cleanup, missing);
  bind(lib, "curl_url_set", c.url_set, missing);
  bind(lib, "curl_url_get", c.url_get, missing);
  bind(lib, "curl_free", c.free, missing);
  if (!missing.empty()) {
    log::warning(std::string(kCurlSoname) + " lacks " + missing + ": no services server can be reached");
    return nullptr;  // the library stays open: cheaper than a second load attempt per client
  }
  c.global_init(CURL_GLOBAL_DEFAULT);
  return &c;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
  // A function-local static: thread-safe, and opened at most once however many clients ask.
  static const CurlLibrary* library = open();
  return library;
}

}  // namespace cr
