#pragma once
#include "foundation/LanguageKeys.h"

#include <QString>
#include <vector>

// Finds the texts the program's code asks the language module for with fixed
// numbers: the getters, Tag look-ups and the Tags it gives its components.
// A line that gives a component a Tag holding data, not a text key, says so
// with the comment "// data tag".
namespace LanguageKeyScanner {

struct TFoundKey {
    LanguageKeys::TTextKey Key;
    QString Where; // file:line
};

// FormSource: the file is a form's source, whose header declares the form,
// so a bare SetTag there names the form's title.
std::vector<TFoundKey> ScanText(const QString& Text, const QString& FileName, bool FormSource = false);
// Every .cpp and .h of the program's layer folders under the root.
std::vector<TFoundKey> ScanTree(const QString& Root);

} // namespace LanguageKeyScanner
