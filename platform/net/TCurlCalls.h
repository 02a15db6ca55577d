#pragma once
// The libcurl calls the mail sender makes, from the library loaded when the
// first mail goes instead of linked to the program: libcurl brings some
// twenty libraries of its own (TLS, Kerberos, LDAP, SSH, ...) that every
// start would load and relocate, though most runs never send a mail.
#include <curl/curl.h>

struct TCurlCalls {
    decltype(&curl_easy_init) EasyInit;
    decltype(&curl_easy_cleanup) EasyCleanup;
    decltype(&curl_easy_setopt) EasySetopt;
    decltype(&curl_easy_perform) EasyPerform;
    decltype(&curl_easy_strerror) EasyStrerror;
    decltype(&curl_slist_append) SlistAppend;
    decltype(&curl_slist_free_all) SlistFreeAll;

    // The calls of the library, loaded and set up (curl_global_init) at the
    // first call, which must come before any other thread uses libcurl; null
    // when the library or one of its calls is missing or fails to set up.
    static const TCurlCalls* Get();
};
