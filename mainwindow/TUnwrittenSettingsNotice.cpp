#include "mainwindow/TUnwrittenSettingsNotice.h"

#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TSettingEditors.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TDialogs.h"

#include <QApplication>
#include <QMetaObject>
#include <QStringList>

namespace {

constexpr int LostKey = 911, NotSentKey = 912;

} // namespace

TUnwrittenSettingsNotice::TUnwrittenSettingsNotice(TFrmGui& Gui, const TSettingEditors& Editors)
    : FGui(Gui)
    , FEditors(Editors)
{
}

void TUnwrittenSettingsNotice::Lost(const std::vector<int>& Addresses)
{
    for (const int address : Addresses)
        Add(LostKey, address);
}

void TUnwrittenSettingsNotice::NotSent(int Address)
{
    Add(NotSentKey, Address);
}

void TUnwrittenSettingsNotice::Add(int Key, int Address)
{
    // Only what the user can see and edit is named: the model's own
    // bookkeeping bytes have no editor.
    if (FEditors.Names(Address).isEmpty())
        return;
    FPending[Key].insert(Address);
    if (std::exchange(FScheduled, true))
        return;
    QMetaObject::invokeMethod(
        &FGui, [this] { Show(); }, Qt::QueuedConnection);
}

void TUnwrittenSettingsNotice::Show()
{
    const std::map<int, std::set<int>> pending = std::exchange(FPending, {});
    FScheduled = false;
    for (const auto& [key, addresses] : pending) {
        QStringList names;
        for (const int address : addresses)
            for (const QString& name : FEditors.Names(address))
                if (!names.contains(name))
                    names.append(name);
        for (QString& name : names)
            name = QStringLiteral("«%1»").arg(name);
        QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : &FGui;
        Dialogs().MessageBox(owner, FGui.LanguageModule()->GetMessageText(key).arg(names.join(QStringLiteral(", "))),
            QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
    }
}
