#pragma once

#include <curl/curl.h>

// libcurl, loaded when the updater first needs it rather than when the program starts: with its TLS,
// LDAP, SSH and Kerberos libraries it takes longer to load than the window takes to build, and most runs
// never update. The functions the FTP client uses, or nullptr when libcurl cannot be loaded or set up.
struct CurlLibrary {
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    CURLcode (*easyPerform)(CURL*);
    void (*easyCleanup)(CURL*);
    const char* (*easyStrerror)(CURLcode);

    static const CurlLibrary* get();
};
