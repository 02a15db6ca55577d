#pragma once
#include <QString>

namespace MySystem {

// A shared library held open for the object's life.
class TLibrary {
public:
    // Loads the library; Handle() is null when that fails.
    explicit TLibrary(const QString& FileName);
    virtual ~TLibrary();
    TLibrary(const TLibrary&) = delete;
    TLibrary& operator=(const TLibrary&) = delete;

    void* Handle() const { return handle_; }
    // The address of an exported symbol, or null (also without a library).
    virtual void* GetProcAddress(const char* Name) const;

private:
    void* handle_ = nullptr;
};

} // namespace MySystem
