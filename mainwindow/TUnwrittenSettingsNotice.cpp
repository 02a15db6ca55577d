/*
 * Gathers the names of writes that did not get through and tells them in warning boxes, one for
 * each message key. Lost and NotSent file names under a key and UploadBrokenOff sets a flag; each
 * also asks for a Show, queued once on the main window's event loop, so that later calls in the
 * same turn join the same round.
 */
#include "mainwindow/TUnwrittenSettingsNotice.h"

#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TArchivePartNames.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TDialogs.h"

#include <QApplication>
#include <QMetaObject>

#include <ranges>
#include <utility>

namespace {

constexpr int LostKey = 911, NotSentKey = 912, UploadCutKey = 940;
// The upload's failure, told when the cut left no part unconfirmed.
constexpr int UploadFailedSection = 10, UploadFailed = 41;
// What a user's write that came with no caption is told as.
constexpr std::uint32_t SettingsCaption = 159;

} // namespace

TUnwrittenSettingsNotice::TUnwrittenSettingsNotice(TFrmGui& Gui) : FGui(Gui)
{
}

QStringList TUnwrittenSettingsNotice::Names(const TUnwrittenWrite& Write) const
{
    const TModulJezyka& language = *FGui.LanguageModule();
    if (Write.Archive)
        return { TArchivePartNames(language).Name(Write) };
    // A user's edit is never dropped untold.
    return Write.Names.isEmpty() ? QStringList{ language.GetTagCaption(SettingsCaption) } : Write.Names;
}

void TUnwrittenSettingsNotice::Lost(const std::vector<TUnwrittenWrite>& Writes)
{
    // Archive writes wait under the upload key until Show knows whether UploadBrokenOff came in
    // the same round, so the two calls may come in either order.
    for (const TUnwrittenWrite& write : Writes)
        Add(write.Archive ? UploadCutKey : LostKey, Names(write));
}

void TUnwrittenSettingsNotice::NotSent(const std::vector<TUnwrittenWrite>& Writes)
{
    for (const TUnwrittenWrite& write : Writes)
        Add(NotSentKey, Names(write));
}

void TUnwrittenSettingsNotice::UploadBrokenOff()
{
    FUploadBrokenOff = true;
    Schedule();
}

void TUnwrittenSettingsNotice::Add(int Key, const QStringList& Names)
{
    QStringList& pending = FPending[Key];
    for (const QString& name : Names)
        if (!pending.contains(name))
            pending.append(name);
    Schedule();
}

void TUnwrittenSettingsNotice::Schedule()
{
    // The exchange gives back the old flag: the first call gets false and queues Show, later ones
    // get true and leave until Show clears it.
    if (std::exchange(FScheduled, true))
        return;
    QMetaObject::invokeMethod(
        &FGui, [this] { Show(); }, Qt::QueuedConnection);
}

void TUnwrittenSettingsNotice::Show()
{
    // Taken over before a box opens, so a call that comes while one is up fills an empty map and
    // queues a round of its own.
    std::map<int, QStringList> pending = std::exchange(FPending, {});
    const bool uploadBrokenOff = std::exchange(FUploadBrokenOff, false);
    FScheduled = false;
    if (!uploadBrokenOff && pending.contains(UploadCutKey)) {
        // Writes of an upload that finished counting, told as any other.
        QStringList& lost = pending[LostKey];
        for (const QString& name : pending[UploadCutKey])
            if (!lost.contains(name))
                lost.append(name);
        pending.erase(UploadCutKey);
    }
    const TModulJezyka& language = *FGui.LanguageModule();
    QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : &FGui;
    const auto tell = [owner](const QString& Text) {
        Dialogs().MessageBox(owner, Text, QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
    };
    if (uploadBrokenOff && !pending.contains(UploadCutKey))
        tell(language.GetTagText(LanguageKeys::PackTag(UploadFailedSection, UploadFailed, 3)));
    // Quoted only here, because Add and the merge above compare bare names to drop duplicates.
    for (QStringList& names : pending | std::views::values)
        for (QString& name : names)
            name = QStringLiteral("«%1»").arg(name);
    // The map runs in rising key order: 911, then 912, then 940.
    for (const auto& [key, names] : pending)
        tell(language.GetMessageText(key).arg(names.join(QStringLiteral(", "))));
}
