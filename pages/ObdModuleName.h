#pragma once
#include <QString>

// The OBD module's own name, the same in every language: its page's tab,
// the choice between it and the controller's OBD handling, the OBD menu's
// entry that hands OBD to it, the log line of that choice and the language
// texts that offer it all name it so.
namespace ObdModuleName {

inline const QString Text = QStringLiteral("Scanner PELM-OBD");

} // namespace ObdModuleName
