/*
 * Wraps dlopen, dlsym and dlclose, so addresses obtained here must not be used after the object is
 * gone.
 */
#include "foundation/TLibrary.h"

#include <QFile>
#include <dlfcn.h>

namespace MySystem {

TLibrary::TLibrary(const QString& FileName)
{
    // RTLD_NOW makes unresolved functions fail the load instead of a later call.
    if (!FileName.isEmpty())
        handle_ = dlopen(QFile::encodeName(FileName).constData(), RTLD_NOW | RTLD_LOCAL);
}

TLibrary::~TLibrary()
{
    if (handle_)
        dlclose(handle_);
}

void* TLibrary::GetProcAddress(const char* Name) const
{
    if (!handle_ || !Name)
        return nullptr;
    return dlsym(handle_, Name);
}

} // namespace MySystem
