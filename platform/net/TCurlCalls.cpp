/*
 * Fills a table of libcurl entry points by symbol name, once per run. Get runs Load through a
 * static initializer, so concurrent first calls wait for one load, and a failure is kept as null
 * and not tried again.
 */
#include "platform/net/TCurlCalls.h"

#include <dlfcn.h>

namespace {

template <typename TCall>
bool Resolve(void* Library, const char* Name, TCall& Call)
{
    Call = reinterpret_cast<TCall>(dlsym(Library, Name));
    return Call != nullptr;
}

const TCurlCalls* Load()
{
    // Kept loaded for the rest of the run.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static TCurlCalls calls;
    decltype(&curl_global_init) globalInit = nullptr;
    // The chain stops at the first missing symbol; globalInit is called only when all of them
    // resolved, so it is not null there.
    const bool resolved = Resolve(library, "curl_global_init", globalInit)
        && Resolve(library, "curl_easy_init", calls.EasyInit)
        && Resolve(library, "curl_easy_cleanup", calls.EasyCleanup)
        && Resolve(library, "curl_easy_setopt", calls.EasySetopt)
        && Resolve(library, "curl_easy_perform", calls.EasyPerform)
        && Resolve(library, "curl_easy_strerror", calls.EasyStrerror)
        && Resolve(library, "curl_slist_append", calls.SlistAppend)
        && Resolve(library, "curl_slist_free_all", calls.SlistFreeAll);
    if (!resolved || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &calls;
}

} // namespace

const TCurlCalls* TCurlCalls::Get()
{
    static const TCurlCalls* const calls = Load();
    return calls;
}
