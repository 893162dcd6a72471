#pragma once
// libcurl, opened the first time a client needs it instead of at program start. Most runs never
// speak to a services server, and libcurl brings some thirty libraries of its own (TLS, IDN,
// LDAP, SSH...) that the dynamic loader would otherwise map and relocate at every start: about
// 5 ms of each headless run. The declarations come from curl's own header; only the calls go
// through this table.
#include <curl/curl.h>

namespace cr {

struct CurlLibrary {
  CURLcode (*global_init)(long flags) = nullptr;
  CURL* (*easy_init)() = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  void (*easy_reset)(CURL*) = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_perform)(CURL*) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
  void (*slist_free_all)(curl_slist*) = nullptr;
  CURLU* (*url)() = nullptr;
  void (*url_cleanup)(CURLU*) = nullptr;
  CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
  CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int) = nullptr;
  void (*free)(void*) = nullptr;

  // The library with curl_global_init done, opened once per process; null when it cannot be
  // opened or lacks a function (logged once), and every request then fails as a transport error.
  static const CurlLibrary* get();
};

}  // namespace cr
