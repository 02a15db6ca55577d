#pragma once
#include <QString>

// Root of the class tree: a virtual destructor and the class's own name.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The most derived class's name, without namespaces ("TFrmGui").
    QString ClassName() const;
};
