/*
 * Ask and Tell both go through Show and differ only in their buttons and in whether the answer is
 * returned.
 */
#include "mainwindow/ObdMessages.h"

#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TDialogs.h"

#include <QApplication>

namespace ObdMessages {

namespace {

int Show(TFrmGui& Gui, int Key, unsigned Flags)
{
    // With no active window of the application, the main form owns the box.
    QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : &Gui;
    return Dialogs().MessageBox(owner, Gui.LanguageModule()->GetTagText(LanguageKeys::PackTag(11, Key, 3)),
        QStringLiteral("PELM VUSK"), Flags);
}

} // namespace

bool Ask(TFrmGui& Gui, int Key, unsigned Icon)
{
    // Any answer other than OK counts as a refusal.
    return Show(Gui, Key, MB_OKCANCEL | Icon) == IDOK;
}

void Tell(TFrmGui& Gui, int Key, unsigned Icon)
{
    Show(Gui, Key, MB_OK | Icon);
}

} // namespace ObdMessages
