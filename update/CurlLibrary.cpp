/*
 * Loads libcurl on the first call to CurlLibrary::get, resolves the easy-interface functions into
 * a CurlLibrary and runs curl_global_init once; every later call returns that same table, or
 * nullptr when loading, resolving or initialising failed.
 */
#include "update/CurlLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace {

template <typename Function> bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<CurlLibrary> load() {
    // Kept loaded for the rest of the process: curl's global state lives in it.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return std::nullopt;
    CurlLibrary curl{};
    CURLcode (*globalInit)(long) = nullptr;
    // The || chain stops at the first missing symbol, so globalInit is called only after all seven
    // were found; no failure path calls dlclose.
    if (!resolve(library, "curl_global_init", globalInit) ||
        !resolve(library, "curl_easy_init", curl.easyInit) ||
        !resolve(library, "curl_easy_setopt", curl.easySetopt) ||
        !resolve(library, "curl_easy_getinfo", curl.easyGetinfo) ||
        !resolve(library, "curl_easy_perform", curl.easyPerform) ||
        !resolve(library, "curl_easy_cleanup", curl.easyCleanup) ||
        !resolve(library, "curl_easy_strerror", curl.easyStrerror) ||
        globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return std::nullopt;
    return curl;
}

} // namespace

const CurlLibrary* CurlLibrary::get() {
    // A function-local static: load runs once per process, and a failed load is never retried.
    static const std::optional<CurlLibrary> curl = load();
    return curl ? &*curl : nullptr;
}
